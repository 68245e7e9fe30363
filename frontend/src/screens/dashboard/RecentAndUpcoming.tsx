// The dashboard's two lists side by side: the latest notes (each opens) and
// the nearest open tasks with their due day and priority.
import { CheckSquare, FileText, Star } from "lucide-react";
import { Link } from "react-router-dom";
import { cn } from "../../text/cn";
import { notePath } from "../../text/notePath";
import { localDateText } from "../../ui/dates/calendarDay";
import { priorityChip, type DashboardStats } from "./dashboardStats";
import { panel } from "./dashboardPanel";
import { formatLocalDate } from "../../text/localDates";

export function RecentAndUpcoming({ stats }: { stats: DashboardStats }) {
  return (
    <div className="grid gap-6 lg:grid-cols-2">
      <section className={panel} aria-label="Recent Documents">
        <h2 className="mb-3 text-lg font-semibold">Recent Documents</h2>
        {stats.recentNotes.length === 0 ? (
          <p className="text-sm text-muted-foreground">No documents yet</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {stats.recentNotes.map((note) => (
              <li key={note.id}>
                <Link
                  to={notePath(note.id)}
                  className="flex items-center gap-3 rounded-md px-2 py-1.5 text-sm hover:bg-white/5"
                >
                  <FileText className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
                  <span className="min-w-0 flex-1 truncate">{note.title || "Untitled"}</span>
                  {note.is_favorite ? <Star className="h-4 w-4 fill-sun text-sun" aria-label="Favourite" /> : null}
                  <span className="shrink-0 text-xs text-muted-foreground">{formatLocalDate(note.updated_at)}</span>
                </Link>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className={panel} aria-label="Upcoming Tasks">
        <h2 className="mb-3 text-lg font-semibold">Upcoming Tasks</h2>
        {stats.upcomingTasks.length === 0 ? (
          <p className="text-sm text-muted-foreground">No upcoming tasks</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {stats.upcomingTasks.map((task) => {
              const chip = priorityChip(task.priority);
              return (
                <li key={task.id} className="flex items-center gap-3 rounded-md px-2 py-1.5 text-sm">
                  <CheckSquare className="h-4 w-4 shrink-0 text-electric-violet" aria-hidden />
                  <span className="min-w-0 flex-1 truncate">{task.title || "Untitled"}</span>
                  <span className="shrink-0 text-xs text-muted-foreground">{localDateText(task.due_date ?? "")}</span>
                  <span className={cn("shrink-0 rounded-full px-2 py-0.5 text-xs", chip.className)}>{chip.text}</span>
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </div>
  );
}
