// The calendar's month: Sunday-first columns, blank cells before the 1st,
// then one cell per day and nothing after the last.
import { addMonths, format, getDaysInMonth, startOfMonth } from "date-fns";

export const CALENDAR_WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;

/** The cells of the month of `shown`: null for a blank, else the day. */
export function calendarCells(shown: Date): Array<Date | null> {
  const first = startOfMonth(shown);
  const blanks: null[] = Array.from({ length: first.getDay() }, () => null);
  const days = Array.from(
    { length: getDaysInMonth(first) },
    (_, index) => new Date(first.getFullYear(), first.getMonth(), index + 1),
  );
  return [...blanks, ...days];
}

/** The month before or after: the day of the month kept where the new month has it, else its last day. */
export const stepMonth = (shown: Date, months: number) => addMonths(shown, months);

/** "March 2025". */
export const monthTitle = (shown: Date) => format(shown, "MMMM yyyy");
