// An overview of the vault: counters, writing activity, the latest notes,
// the nearest open tasks, this day in earlier years and the share of tasks
// done. It only reads, once each time it opens.
import { format } from "date-fns";
import { CheckCircle2, CheckSquare, FileText, Folder, FolderOpen, Plus, Star, Tag } from "lucide-react";
import { useEffect, useState } from "react";
import { Link, useNavigate } from "react-router-dom";
import { cn } from "../../shell/cn";
import { activityClient } from "../../shell/clients/activityClient";
import { documentClient } from "../../shell/clients/documentClient";
import { folderClient } from "../../shell/clients/folderClient";
import { taskClient } from "../../shell/clients/taskClient";
import type { Document } from "../../shell/records";
import { notePath } from "../../shell/notePath";
import { dayKey, localDateText, readLocalDay } from "../dates/calendarDay";
import { completionRate, dashboardStats, EMPTY_STATS, priorityChip, type DashboardStats } from "./dashboardStats";
import { ProgressRing } from "./ProgressRing";
import { WritingActivityCard } from "./WritingActivityCard";

const panel = "glass-card rounded-lg border p-5";

const noteCalls = documentClient();
const taskCalls = taskClient();
const folderCalls = folderClient();
const activityCalls = activityClient();

function creationDayText(note: Document): string {
  const day = readLocalDay(dayKey(note.created_at));
  return day ? format(day, "MMM d, yyyy") : note.created_at;
}

export function Dashboard() {
  const navigate = useNavigate();
  const [stats, setStats] = useState<DashboardStats>(EMPTY_STATS);
  const [onThisDay, setOnThisDay] = useState<Document[]>([]);
  const [today] = useState(() => new Date());

  useEffect(() => {
    let current = true;
    Promise.all([
      noteCalls.list(null),
      taskCalls.list(null),
      folderCalls.list(null),
      activityCalls.onThisDay(today.getMonth() + 1, today.getDate()),
    ]).then(
      ([notes, tasks, folders, earlier]) => {
        if (!current) return;
        setStats(dashboardStats(notes, tasks, folders));
        setOnThisDay(earlier);
      },
      (failure) => console.error("Failed to load stats:", failure),
    );
    return () => {
      current = false;
    };
  }, [today]);

  const counters: Array<[string, number, typeof FileText, string]> = [
    ["Total Documents", stats.documents, FileText, "text-electric-blue"],
    ["Total Tasks", stats.tasks, CheckSquare, "text-electric-violet"],
    ["Completed Tasks", stats.completedTasks, CheckCircle2, "text-emerald"],
    ["Folders", stats.folders, Folder, "text-orange"],
    ["Favorites", stats.favourites, Star, "text-sun"],
  ];
  const actions: Array<[string, typeof Plus, string]> = [
    ["New Document", FileText, "/documents/new"],
    ["New Task", CheckSquare, "/tasks"],
    ["New Folder", Folder, "/documents"],
    ["New Tag", Tag, "/tags"],
  ];
  const rate = completionRate(stats.completedTasks, stats.tasks);

  return (
    <div className="flex h-full flex-col gap-6 overflow-auto p-8">
      <header>
        <h1 className="text-3xl font-bold">Dashboard</h1>
        <p className="text-muted-foreground">Welcome to your workspace overview</p>
      </header>

      <section className="grid grid-cols-2 gap-4 md:grid-cols-3 xl:grid-cols-5" aria-label="Counters">
        {counters.map(([label, value, Icon, tone]) => (
          <div key={label} className={cn(panel, "flex items-center justify-between gap-3")} role="group" aria-label={label}>
            <div>
              <p className="text-3xl font-bold" data-testid="counter">
                {value}
              </p>
              <p className="text-sm text-muted-foreground">{label}</p>
            </div>
            <Icon className={cn("h-8 w-8 opacity-80", tone)} aria-hidden />
          </div>
        ))}
      </section>

      <WritingActivityCard />

      <section className={panel} aria-label="Quick Actions">
        <h2 className="mb-3 text-lg font-semibold">Quick Actions</h2>
        <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
          {actions.map(([label, Icon, path]) => (
            <button key={label} type="button" className="flex items-center gap-2 rounded-md border px-3 py-2 text-sm hover:bg-white/10" onClick={() => navigate(path)}>
              <Icon className="h-4 w-4 text-electric-blue" aria-hidden />
              {label}
            </button>
          ))}
        </div>
      </section>

      <div className="grid gap-6 lg:grid-cols-2">
        <section className={panel} aria-label="Recent Documents">
          <h2 className="mb-3 text-lg font-semibold">Recent Documents</h2>
          {stats.recentNotes.length === 0 ? (
            <p className="text-sm text-muted-foreground">No documents yet</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {stats.recentNotes.map((note) => (
                <li key={note.id}>
                  <Link to={notePath(note.id)} className="flex items-center gap-3 rounded-md px-2 py-1.5 text-sm hover:bg-white/5">
                    <FileText className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
                    <span className="min-w-0 flex-1 truncate">{note.title || "Untitled"}</span>
                    {note.is_favorite ? <Star className="h-4 w-4 fill-sun text-sun" aria-label="Favourite" /> : null}
                    <span className="shrink-0 text-xs text-muted-foreground">{new Date(note.updated_at).toLocaleDateString()}</span>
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

      {onThisDay.length > 0 ? (
        <section className={panel} aria-label="On this day">
          <h2 className="mb-3 flex items-baseline gap-3 text-lg font-semibold">
            On this day <span className="text-sm font-normal text-muted-foreground">{format(today, "MMMM d")}</span>
          </h2>
          <ul className="flex flex-col gap-2">
            {onThisDay.map((note) => (
              <li key={note.id}>
                <Link to={notePath(note.id)} className="flex items-center gap-3 rounded-md px-2 py-1.5 text-sm hover:bg-white/5">
                  <FileText className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
                  <span className="min-w-0 flex-1 truncate">{note.title || "Untitled"}</span>
                  <span className="shrink-0 text-xs text-muted-foreground">{creationDayText(note)}</span>
                </Link>
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      <section className={panel} aria-label="Productivity Overview">
        <h2 className="mb-4 text-lg font-semibold">Productivity Overview</h2>
        <div className="grid grid-cols-1 items-center gap-6 text-center md:grid-cols-3">
          <div className="flex flex-col items-center gap-2">
            <ProgressRing share={rate.share} label={`${rate.percent}%`} />
            <p className="text-sm text-muted-foreground">Task Completion Rate</p>
          </div>
          <div className="flex flex-col items-center gap-2">
            <p className="text-4xl font-bold text-electric-blue">{stats.documents}</p>
            <p className="text-sm text-muted-foreground">Total Documents</p>
          </div>
          <div className="flex flex-col items-center gap-2">
            <FolderOpen className="h-12 w-12 text-orange" aria-hidden />
            <p className="text-sm text-muted-foreground">Active Folders</p>
          </div>
        </div>
      </section>
    </div>
  );
}
