// The writing-activity card's pure parts: its windows, the heat level of a
// day, the week columns with their month labels and the card's texts.
import type { ActivityDay } from "../../backend/records";
import { counted } from "../../ui/counted";

export const activityWindows: ReadonlyArray<{ weeks: number; label: string }> = [
  { weeks: 13, label: "3M" },
  { weeks: 26, label: "6M" },
  { weeks: 53, label: "1Y" },
];

/** The cell style of each heat level, from nothing written to the busiest days. */
export const HEAT_STYLES = ["bg-white/5", "bg-emerald/30", "bg-emerald/55", "bg-emerald/75", "bg-emerald"] as const;

/** 0 for no notes; 2 for any written day when no day has more than one; else by quarters of the busiest day. */
export function heatLevel(notes: number, busiest: number): 0 | 1 | 2 | 3 | 4 {
  if (notes <= 0) return 0;
  if (busiest <= 1) return 2;
  const ratio = notes / busiest;
  if (ratio <= 0.25) return 1;
  if (ratio <= 0.5) return 2;
  if (ratio <= 0.75) return 3;
  return 4;
}

export function streakText(current: number, best: number): string {
  if (current <= 0) return best > 0 ? `No streak today · best ${counted(best, "day")}` : "No writing yet";
  return `${counted(current, "day")} in a row · best ${best}`;
}

export function todayText(today: number): string {
  return today <= 0 ? "Nothing written today yet." : `${counted(today, "note")} worked on today.`;
}

/** The tooltip of a day's square. */
export const dayTooltip = (day: ActivityDay) =>
  day.notes > 0 ? `${day.day} · ${counted(day.notes, "note")}` : `${day.day} · nothing written`;

/** The accessible label of a day's square. */
export const dayLabel = (day: ActivityDay) => `${day.day}: ${counted(day.notes, "note")}`;

/** The days cut into columns of seven, oldest first; the last column may be shorter. */
export function weekColumns(days: readonly ActivityDay[]): ActivityDay[][] {
  const columns: ActivityDay[][] = [];
  for (let index = 0; index < days.length; index += 7) columns.push(days.slice(index, index + 7));
  return columns;
}

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

function monthOf(day: ActivityDay | undefined): string {
  const month = Number(day?.day.slice(5, 7));
  return MONTHS[month - 1] ?? "";
}

/** Above each column the month of its first day, where it differs from the column before. */
export function monthLabels(columns: readonly ActivityDay[][]): string[] {
  return columns.map((column, index) => {
    const month = monthOf(column[0]);
    return index > 0 && month === monthOf(columns[index - 1]?.[0]) ? "" : month;
  });
}
