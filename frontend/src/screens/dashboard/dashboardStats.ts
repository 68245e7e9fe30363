// What the dashboard shows, worked out from the lists the back-end answers.
import type { Document, Folder, Task } from "../../backend/records";
import { upcomingTasks } from "../tasks/taskDisplay";

export interface DashboardStats {
  documents: number;
  tasks: number;
  completedTasks: number;
  folders: number;
  favourites: number;
  recentNotes: Document[];
  upcomingTasks: Task[];
}

export const EMPTY_STATS: DashboardStats = {
  documents: 0,
  tasks: 0,
  completedTasks: 0,
  folders: 0,
  favourites: 0,
  recentNotes: [],
  upcomingTasks: [],
};

const timeOf = (text: string) => {
  const time = Date.parse(text);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
};

/** The counters and the two short lists; `rootFolders` are the folders at the root only. */
export function dashboardStats(
  notes: readonly Document[],
  tasks: readonly Task[],
  rootFolders: readonly Folder[],
): DashboardStats {
  const live = notes.filter((note) => !note.deleted_at);
  return {
    documents: live.length,
    tasks: tasks.length,
    completedTasks: tasks.filter((task) => task.completed).length,
    folders: rootFolders.length,
    favourites: live.filter((note) => note.is_favorite).length,
    recentNotes: [...live].sort((a, b) => timeOf(b.updated_at) - timeOf(a.updated_at)).slice(0, 5),
    upcomingTasks: upcomingTasks(tasks),
  };
}

/** The share of completed tasks, 0 to 1 (0 without tasks), and its whole percentage. */
export function completionRate(completed: number, tasks: number): { share: number; percent: number } {
  const share = completed / (tasks || 1);
  return { share, percent: Math.round(share * 100) };
}

/** The chip of an upcoming task, on the task screen's scale. */
export function priorityChip(priority: number): { text: string; className: string } {
  if (priority >= 3) return { text: "High", className: "bg-rose-500/15 text-rose-400" };
  if (priority === 2) return { text: "Med", className: "bg-sun/15 text-sun" };
  return { text: "Low", className: "bg-electric-blue/15 text-electric-blue" };
}
