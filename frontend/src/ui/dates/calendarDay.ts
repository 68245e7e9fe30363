// Calendar days as the task and day screens read them. A due date or a day
// written year-month-day names that day of the local calendar; a stored time
// (RFC 3339) keeps its own date, so a note written late on a UTC evening sits
// on that UTC day wherever the reader is.
import { formatLocalDate } from "../../text/localDates";

const DAY_PREFIX = /^(\d{4})-(\d{2})-(\d{2})/;

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

/** The months' English names, January first, as spoken days and daily notes' titles write them. */
export const MONTH_NAMES: readonly string[] = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
];

/**
 * The month and year of a day, read out after the day's number on a day button ("14 December
 * 2026"), so the name a screen reader gives starts with what is seen.
 */
export function spokenMonth(date: Date): string {
  return `${MONTH_NAMES[date.getMonth()]} ${date.getFullYear()}`;
}

/** A date's local calendar day written YYYY-MM-DD. */
export function isoDay(date: Date): string {
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Local midnight of a YYYY-MM-DD text (anything may follow), or null when it names no real day. */
function localDayOfPrefix(text: string): Date | null {
  const match = DAY_PREFIX.exec(text);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  // Dates such as 2025-02-30 roll over into the next month: not a day.
  date.setFullYear(year);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return date;
}

/**
 * The day a text names, as local midnight: a text that begins YYYY-MM-DD is
 * that calendar day; any other text is read as a time and gives its local
 * day; null when it cannot be read.
 */
export function readLocalDay(text: string | null | undefined): Date | null {
  if (!text) return null;
  if (DAY_PREFIX.test(text)) return localDayOfPrefix(text);
  const time = new Date(text);
  if (Number.isNaN(time.getTime())) return null;
  return new Date(time.getFullYear(), time.getMonth(), time.getDate());
}

/**
 * The key every placement compares: YYYY-MM-DD. A text that begins so gives
 * its first ten characters unchanged; another text is read as a time and
 * gives its local day; a date its local day; anything unreadable "".
 */
export function dayKey(value: Date | string | null | undefined): string {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : isoDay(value);
  if (!value) return "";
  if (DAY_PREFIX.test(value)) return value.slice(0, 10);
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? "" : isoDay(time);
}

/** A day text in the locale's date format; a text that names no day is shown as it is. */
export function localDateText(text: string): string {
  const day = readLocalDay(text);
  return day ? formatLocalDate(day) : text;
}

/** Milliseconds of a day text's local midnight, for ordering; unreadable texts sort last. */
export function dayOrder(text: string | null | undefined): number {
  return readLocalDay(text)?.getTime() ?? Number.POSITIVE_INFINITY;
}
