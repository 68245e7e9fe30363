// An overview of the vault: counters, writing activity, the latest notes,
// the nearest open tasks, this day in earlier years and the share of tasks
// done. It only reads, once each time it opens.
import { CheckCircle2, CheckSquare, FileText, Folder, FolderOpen, Plus, Star, Tag } from "lucide-react";
import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { activityClient } from "../../backend/clients/activityClient";
import { documentClient } from "../../backend/clients/documentClient";
import { folderClient } from "../../backend/clients/folderClient";
import { taskClient } from "../../backend/clients/taskClient";
import type { Document } from "../../backend/records";
import { completionRate, dashboardStats, EMPTY_STATS, type DashboardStats } from "./dashboardStats";
import { ProgressRing } from "./ProgressRing";
import { WritingActivityCard } from "./WritingActivityCard";
import { OnThisDayCard } from "./OnThisDayCard";
import { RecentAndUpcoming } from "./RecentAndUpcoming";
import { panel } from "./dashboardPanel";

const noteCalls = documentClient();
const taskCalls = taskClient();
const folderCalls = folderClient();
const activityCalls = activityClient();

export function Dashboard() {
  const navigate = useNavigate();
  const [stats, setStats] = useState<DashboardStats>(EMPTY_STATS);
  const [onThisDay, setOnThisDay] = useState<Document[]>([]);
  const [today] = useState(() => new Date());

  useEffect(() => {
    let current = true;
    Promise.all([
      // Asked exactly as the sidebar asks, so the two share one read of a list that may hold 100,000 notes.
      noteCalls.list(),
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
          <div
            key={label}
            className={cn(panel, "flex items-center justify-between gap-3")}
            role="group"
            aria-label={label}
          >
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
            <button
              key={label}
              type="button"
              className="flex items-center gap-2 rounded-md border px-3 py-2 text-sm hover:bg-white/10"
              onClick={() => navigate(path)}
            >
              <Icon className="h-4 w-4 text-electric-blue" aria-hidden />
              {label}
            </button>
          ))}
        </div>
      </section>
      <RecentAndUpcoming stats={stats} />

      {onThisDay.length > 0 ? <OnThisDayCard notes={onThisDay} today={today} /> : null}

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
