// The dates and times the note page and its panels show.
import { formatLocalDate } from "../text/localDates";

function validDate(text: string): Date | null {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A note's last change, as the note page writes it: in US English, the month abbreviated, the day and the year ("Mar 5, 2025"). */
export function noteDateText(timestamp: string): string {
  const date = validDate(timestamp);
  return date ? formatLocalDate(date, "shortDate", "en-US") : timestamp;
}

/** A version's time: local date and time, month abbreviated, two-digit minutes; unreadable text unchanged. */
export function formatVersionTime(timestamp: string): string {
  const date = validDate(timestamp);
  if (!date) return timestamp;
  return formatLocalDate(date, "dayAndTime");
}

/** The local time of the store's last save. */
export function savedTimeText(timestamp: string): string {
  const date = validDate(timestamp);
  return date ? formatLocalDate(date, "time") : timestamp;
}
