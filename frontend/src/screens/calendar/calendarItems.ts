// What the calendar and the timeline place on their days: the tasks with a
// due date and the daily notes, each under its day key.
import type { Document, Task } from "../../backend/records";
import { dayKey } from "../../ui/dates/calendarDay";
import { dailyNoteDay } from "../../ui/dates/dailyNoteDay";

export interface CalendarItem {
  id: string;
  title: string;
  day: string;
  kind: "task" | "note";
  completed: boolean;
}

/** The tasks with a due date, in the order given, then the live daily notes on the days they are for. */
export function calendarItems(tasks: readonly Task[], notes: readonly Document[]): CalendarItem[] {
  const taskItems = tasks
    .filter((task) => task.due_date)
    .map((task): CalendarItem => ({
      id: task.id,
      title: task.title,
      day: dayKey(task.due_date),
      kind: "task",
      completed: task.completed,
    }));
  const noteItems = notes
    .filter((note) => note.is_daily && !note.deleted_at)
    .map((note): CalendarItem => ({
      id: note.id,
      title: note.title || "Daily Note",
      day: dailyNoteDay(note),
      kind: "note",
      completed: false,
    }));
  return [...taskItems, ...noteItems];
}

/** Items grouped by day key, each day's items in list order. */
export function itemsByDay(items: readonly CalendarItem[]): Map<string, CalendarItem[]> {
  const days = new Map<string, CalendarItem[]>();
  for (const item of items) {
    const list = days.get(item.day);
    if (list) list.push(item);
    else days.set(item.day, [item]);
  }
  return days;
}

/** How many items a day cell shows before its "+N more" line. */
export const SHOWN_PER_DAY = 3;

/** A day's first items and the "+N more" text, or null when all fit. */
export function dayCellItems(items: readonly CalendarItem[]): { shown: CalendarItem[]; more: string | null } {
  const hidden = items.length - SHOWN_PER_DAY;
  return { shown: items.slice(0, SHOWN_PER_DAY), more: hidden > 0 ? `+${hidden} more` : null };
}
