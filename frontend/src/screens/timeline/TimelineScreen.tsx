// The tasks' due days and the daily notes laid out on a month or a week,
// with the nearest open tasks below.
import { Calendar } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { notePath } from "../../text/notePath";
import { isoDay, localDateText } from "../../ui/dates/calendarDay";
import { DayItem } from "../calendar/DayItem";
import { PeriodHeader } from "../calendar/PeriodHeader";
import { CALENDAR_WEEKDAYS } from "../calendar/monthGrid";
import { calendarItems, dayCellItems, itemsByDay } from "../calendar/calendarItems";
import { useTasksAndNotes } from "../calendar/useTasksAndNotes";
import { upcomingTasks } from "../tasks/taskDisplay";
import { timelineHeading, timelineRows, timelineStep, type TimelineMode } from "./timelineGrid";
import { counted } from "../../ui/counted";

export function TimelineScreen() {
  const navigate = useNavigate();
  const [mode, setMode] = useState<TimelineMode>("month");
  const [reference, setReference] = useState(() => new Date());
  const { tasks, notes } = useTasksAndNotes("Failed to load timeline data:");
  const byDay = useMemo(() => itemsByDay(calendarItems(tasks, notes)), [tasks, notes]);
  const todayKey = isoDay(new Date());
  const upcoming = upcomingTasks(tasks);

  return (
    <div className="flex h-full flex-col gap-5 overflow-auto p-8">
      <PeriodHeader
        title="Timeline"
        period={timelineHeading(mode, reference)}
        mode={mode}
        onMode={setMode}
        onToday={() => setReference(new Date())}
        onStep={(step) => setReference(timelineStep(mode, reference, step))}
        previousLabel="Previous"
        nextLabel="Next"
      />

      <section className="flex flex-col gap-2" aria-label="Days">
        <div className="grid grid-cols-7 gap-2">
          {CALENDAR_WEEKDAYS.map((name) => (
            <div key={name} className="text-center text-xs font-medium text-muted-foreground">
              {name}
            </div>
          ))}
        </div>
        {timelineRows(mode, reference).map((row) => (
          <div key={isoDay(row[0]!)} className="grid grid-cols-7 gap-2" data-testid="timeline-row">
            {row.map((day) => {
              const key = isoDay(day);
              const items = byDay.get(key) ?? [];
              const { shown, more } = dayCellItems(items);
              const outside = day.getMonth() !== reference.getMonth();
              return (
                <div
                  key={key}
                  data-day={key}
                  data-outside={outside || undefined}
                  className={cn(
                    "glass-card flex min-h-24 flex-col gap-1 rounded-lg border p-2",
                    outside && "border-dashed bg-transparent",
                  )}
                >
                  <div className="flex items-center justify-between">
                    <span
                      className={cn(
                        "flex h-6 w-6 items-center justify-center rounded-full text-sm",
                        key === todayKey ? "bg-gradient-primary font-bold text-white" : "text-muted-foreground",
                      )}
                    >
                      {day.getDate()}
                    </span>
                    {items.length > 0 ? (
                      <span
                        className="rounded-full bg-white/10 px-1.5 text-xs"
                        aria-label={counted(items.length, "item")}
                      >
                        {items.length}
                      </span>
                    ) : null}
                  </div>
                  {shown.map((item) => (
                    <button
                      key={`${item.kind}-${item.id}`}
                      type="button"
                      className="text-left"
                      onClick={() => navigate(item.kind === "task" ? "/tasks" : notePath(item.id))}
                    >
                      <DayItem item={item} strikeDone />
                    </button>
                  ))}
                  {more ? <span className="text-xs text-muted-foreground">{more}</span> : null}
                </div>
              );
            })}
          </div>
        ))}
      </section>

      <section className="glass-panel rounded-lg border p-4" aria-label="Upcoming">
        <h2 className="mb-3 font-semibold">Upcoming</h2>
        {upcoming.length === 0 ? (
          <p className="text-sm text-muted-foreground">No upcoming tasks with due dates</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {upcoming.map((task) => (
              <li key={task.id} className="flex items-center justify-between gap-3 text-sm">
                <span className="truncate">{task.title || "Untitled"}</span>
                <span className="inline-flex shrink-0 items-center gap-1 text-muted-foreground">
                  <Calendar className="h-3 w-3" aria-hidden />
                  {localDateText(task.due_date ?? "")}
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
