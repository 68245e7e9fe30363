// The kanban board's columns and what a drop on one of them changes.
import type { Task } from "../../backend/records";

export type ColumnId = "todo" | "in-progress" | "done";

export const kanbanColumns: ReadonlyArray<{ id: ColumnId; title: string; colour: string }> = [
  { id: "todo", title: "To Do", colour: "#00D9FF" },
  { id: "in-progress", title: "In Progress", colour: "#FF00D9" },
  { id: "done", title: "Done", colour: "#00FF66" },
];

/** Done when completed; otherwise in progress from priority 1 up; otherwise to do. */
export function columnOf(task: Pick<Task, "completed" | "priority">): ColumnId {
  if (task.completed) return "done";
  return task.priority >= 1 ? "in-progress" : "todo";
}

/**
 * The state a task takes when dropped on a column, or null when it would
 * not change: "done" keeps the priority, "in-progress" raises it to at least
 * 1, "todo" clears it.
 */
export function dropChange(
  task: Pick<Task, "completed" | "priority">,
  column: ColumnId,
): { completed: boolean; priority: number } | null {
  const completed = column === "done";
  const priority = column === "done" ? task.priority : column === "in-progress" ? Math.max(task.priority, 1) : 0;
  return completed === task.completed && priority === task.priority ? null : { completed, priority };
}
