// The timeline's grids: Sunday-first rows of a whole month, filled out with
// the neighbouring months' days, or the one week around the reference date.
import { addDays, addMonths, endOfMonth, endOfWeek, format, startOfMonth, startOfWeek } from "date-fns";

export type TimelineMode = "month" | "week";

function daysFrom(first: Date, last: Date): Date[] {
  const days: Date[] = [];
  for (let day = first; day.getTime() <= last.getTime(); day = addDays(day, 1)) days.push(day);
  return days;
}

function rowsOfSeven(days: Date[]): Date[][] {
  const rows: Date[][] = [];
  for (let index = 0; index < days.length; index += 7) rows.push(days.slice(index, index + 7));
  return rows;
}

/** The rows the grid shows for `reference` in `mode`. */
export function timelineRows(mode: TimelineMode, reference: Date): Date[][] {
  if (mode === "week") return [daysFrom(startOfWeek(reference), endOfWeek(reference))];
  return rowsOfSeven(daysFrom(startOfWeek(startOfMonth(reference)), endOfWeek(endOfMonth(reference))));
}

/** "March 2025" in month mode, "Week of Mar 13" in week mode. */
export function timelineHeading(mode: TimelineMode, reference: Date): string {
  return mode === "month" ? format(reference, "MMMM yyyy") : `Week of ${format(reference, "MMM d")}`;
}

/**
 * The reference date one step back (-1) or forward (1): a calendar month
 * (the day of the month kept, or the new month's last day where it has no
 * such day) or seven days.
 */
export function timelineStep(mode: TimelineMode, reference: Date, direction: 1 | -1): Date {
  return mode === "month" ? addMonths(reference, direction) : addDays(reference, 7 * direction);
}
