// The dates and times the note page and its panels show.

function validDate(text: string): Date | null {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A local date in US English: the month abbreviated, the day and the year ("Mar 5, 2025"). */
export function shortDateText(date: Date): string {
  return date.toLocaleDateString("en-US", { month: "short", day: "numeric", year: "numeric" });
}

/** A note's last change as a short date. */
export function noteDateText(timestamp: string): string {
  const date = validDate(timestamp);
  return date ? shortDateText(date) : timestamp;
}

/** A version's time: local date and time, month abbreviated, two-digit minutes; unreadable text unchanged. */
export function formatVersionTime(timestamp: string): string {
  const date = validDate(timestamp);
  if (!date) return timestamp;
  return date.toLocaleString(undefined, { month: "short", day: "numeric", hour: "numeric", minute: "2-digit" });
}

/** The local time of the store's last save. */
export function savedTimeText(timestamp: string): string {
  const date = validDate(timestamp);
  return date ? date.toLocaleTimeString() : timestamp;
}
