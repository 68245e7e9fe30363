// Which day a daily note is for. A daily note is known by the day written in
// it: the long form ("March 5, 2025") or the form 2025-03-05 in its title, or
// 2025-03-05 in its text. The daily screen finds a day's note that way, and
// the calendar and timeline place the note on that same day, which is not the
// day it was made when it was made ahead or after.
import { format } from "date-fns";
import type { Document } from "../../backend/records";
import { dayKey, isoDay, MONTH_NAMES } from "./calendarDay";

/** The long form of a day, as daily notes are titled: "March 5, 2025". */
export const longDay = (day: Date) => format(day, "MMMM d, yyyy");

type DatedNote = Pick<Document, "title" | "content">;

/** Whether a note names the day: its title holds the long or the YYYY-MM-DD form, or its text the latter. */
export function noteNamesDay(note: DatedNote, day: Date): boolean {
  const iso = isoDay(day);
  return note.title.includes(longDay(day)) || note.title.includes(iso) || note.content.includes(iso);
}

const LONG_FORM = new RegExp(`(${MONTH_NAMES.join("|")}) (\\d{1,2}), (\\d{4})`, "g");
const ISO_FORM = /(\d{4})-(\d{2})-(\d{2})/g;

/** The real days a text writes in one form, in order of appearance; rolled-over dates such as February 30 are none. */
function writtenDays(text: string, form: RegExp, parts: (match: RegExpExecArray) => [number, number, number]): Date[] {
  const days: Date[] = [];
  for (const match of text.matchAll(form)) {
    const [year, month, date] = parts(match);
    const day = new Date(year, month, date);
    day.setFullYear(year);
    if (day.getFullYear() === year && day.getMonth() === month && day.getDate() === date) days.push(day);
  }
  return days;
}

/**
 * The day key (YYYY-MM-DD) of the day a daily note is for: the first day its
 * title writes in the long form, else in the YYYY-MM-DD form, else the first
 * its text writes; each one a day `noteNamesDay` matches. A note that writes
 * no day sits on the day of `created_at`.
 */
export function dailyNoteDay(note: DatedNote & Pick<Document, "created_at">): string {
  const long = (m: RegExpExecArray): [number, number, number] => [
    Number(m[3]),
    MONTH_NAMES.indexOf(m[1]!),
    Number(m[2]),
  ];
  const iso = (m: RegExpExecArray): [number, number, number] => [Number(m[1]), Number(m[2]) - 1, Number(m[3])];
  const candidates = [
    ...writtenDays(note.title, LONG_FORM, long),
    ...writtenDays(note.title, ISO_FORM, iso),
    ...writtenDays(note.content, ISO_FORM, iso),
  ];
  const named = candidates.find((day) => noteNamesDay(note, day));
  return named ? isoDay(named) : dayKey(note.created_at);
}
