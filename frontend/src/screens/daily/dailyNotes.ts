// The daily-notes screen's days: the Monday-first week around a day, the
// date forms a daily note is known by, and finding a day's note.
import { addDays, format, getDaysInMonth, startOfWeek } from "date-fns";
import type { Document } from "../../backend/records";
import { readLocalDay } from "../../ui/dates/calendarDay";
import { longDay, noteNamesDay } from "../../ui/dates/dailyNoteDay";

export { longDay };

/** The title of a new daily note. */
export const dailyTitle = (day: Date) => `Daily Note - ${longDay(day)}`;

/** The heading under the title: "March 2025". */
export const monthHeading = (day: Date) => format(day, "MMMM yyyy");

/** A day button's two lines: "Wed" and "5". */
export const dayButtonText = (day: Date) => ({ weekday: format(day, "EEE"), number: format(day, "d") });

/** A last-update time on the 12-hour clock: "3:07 PM"; unreadable text unchanged. */
export function updateTimeText(timestamp: string): string {
  const time = new Date(timestamp);
  return Number.isNaN(time.getTime()) ? timestamp : format(time, "h:mm a");
}

/** The seven days from the Monday on or before `day`. */
export function weekOf(day: Date): Date[] {
  const monday = startOfWeek(day, { weekStartsOn: 1 });
  return Array.from({ length: 7 }, (_, index) => addDays(monday, index));
}

/** The day a `date` query names (exactly YYYY-MM-DD, a real day), as local midnight; null otherwise. */
export function dayOfQuery(value: string | null): Date | null {
  if (!value || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return null;
  return readLocalDay(value);
}

/** Local midnight of today. */
export function today(now: Date = new Date()): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate());
}

/** The live notes that carry the daily mark, in the order given. */
export const dailyNotesOf = (notes: readonly Document[]) => notes.filter((note) => note.is_daily && !note.deleted_at);

/**
 * The first daily note, in list order, whose title holds the day's long form
 * or its YYYY-MM-DD form, or whose text holds the YYYY-MM-DD form.
 */
export function findDailyNote(dailyNotes: readonly Document[], day: Date): Document | undefined {
  return dailyNotes.find((note) => noteNamesDay(note, day));
}

/** How many days of the month of `day` have a daily note. */
export function entriesInMonth(dailyNotes: readonly Document[], day: Date): number {
  let count = 0;
  for (let date = 1; date <= getDaysInMonth(day); date += 1) {
    if (findDailyNote(dailyNotes, new Date(day.getFullYear(), day.getMonth(), date))) count += 1;
  }
  return count;
}
