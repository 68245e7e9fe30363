// How a task's priority and due date are shown on the task screens.
import type { Task } from "../../backend/records";
import { dayOrder, readLocalDay } from "../../ui/dates/calendarDay";

/** The priorities the new-task form offers. */
export const PRIORITY_CHOICES: ReadonlyArray<{ value: number; label: string }> = [
  { value: 0, label: "No priority" },
  { value: 1, label: "Low 🟡" },
  { value: 2, label: "Medium 🟠" },
  { value: 3, label: "High 🔴" },
];

export interface Badge {
  text: string;
  className: string;
}

/** The badge of a stored priority: anything above High is High, anything below Low is None. */
export function priorityBadge(priority: number): Badge {
  if (priority >= 3) return { text: "🔴 High", className: "bg-red-500/15 text-red-400" };
  if (priority === 2) return { text: "🟠 Medium", className: "bg-orange/15 text-orange" };
  if (priority === 1) return { text: "🟡 Low", className: "bg-sun/15 text-sun" };
  return { text: "⚪ None", className: "bg-electric-blue/10 text-sky-300/80" };
}

/**
 * Whether a task is overdue: it has a due day and local midnight at the start
 * of that day has passed, so a task due today is overdue all day.
 */
export function isOverdue(task: Pick<Task, "due_date">, now: Date = new Date()): boolean {
  const due = readLocalDay(task.due_date);
  return due !== null && due.getTime() < now.getTime();
}

/** The open tasks that have a due date, soonest first, at most `count`. */
export function upcomingTasks(tasks: readonly Task[], count = 5): Task[] {
  return tasks
    .filter((task) => !task.completed && task.due_date)
    .map((task, index) => ({ task, index, order: dayOrder(task.due_date) }))
    .sort((a, b) => a.order - b.order || a.index - b.index)
    .slice(0, count)
    .map(({ task }) => task);
}
