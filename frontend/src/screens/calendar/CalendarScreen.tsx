// The tasks' due days and the daily notes on a month grid; a day opens its
// daily note.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { IconButton } from "../../shell/IconButton";
import { cn } from "../../shell/cn";
import { isoDay } from "../dates/calendarDay";
import { calendarItems, dayCellItems, itemsByDay } from "./calendarItems";
import { DayItem } from "./DayItem";
import { CALENDAR_WEEKDAYS, calendarCells, monthTitle, stepMonth } from "./monthGrid";
import { useTasksAndNotes } from "./useTasksAndNotes";

type ViewMode = "month" | "week";

export function CalendarScreen() {
  const navigate = useNavigate();
  const [shown, setShown] = useState(() => new Date());
  const [mode, setMode] = useState<ViewMode>("month");
  const { tasks, notes } = useTasksAndNotes("Failed to load calendar data:");
  const byDay = useMemo(() => itemsByDay(calendarItems(tasks, notes)), [tasks, notes]);
  const todayKey = isoDay(new Date());

  return (
    <div className="flex h-full flex-col gap-5 overflow-auto p-8">
      <header className="flex flex-wrap items-center justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold">Calendar</h1>
          <p className="text-muted-foreground">{monthTitle(shown)}</p>
        </div>
        <div className="flex items-center gap-2">
          {(["month", "week"] as const).map((id) => (
            <button
              key={id}
              type="button"
              aria-pressed={mode === id}
              className={cn("rounded-md px-3 py-1.5 text-sm", mode === id ? "bg-electric-blue/20 text-electric-blue" : "text-muted-foreground hover:bg-white/10")}
              onClick={() => setMode(id)}
            >
              {id === "month" ? "Month" : "Week"}
            </button>
          ))}
          <button type="button" className="rounded-md border px-3 py-1.5 text-sm hover:bg-white/10" onClick={() => setShown(new Date())}>
            Today
          </button>
          <IconButton label="Previous month" look="toolbar" onClick={() => setShown(stepMonth(shown, -1))}>
            <ChevronLeft className="h-5 w-5" aria-hidden />
          </IconButton>
          <IconButton label="Next month" look="toolbar" onClick={() => setShown(stepMonth(shown, 1))}>
            <ChevronRight className="h-5 w-5" aria-hidden />
          </IconButton>
        </div>
      </header>

      <section className="grid grid-cols-7 gap-2" aria-label={monthTitle(shown)}>
        {CALENDAR_WEEKDAYS.map((name) => (
          <div key={name} className="pb-1 text-center text-xs font-medium text-muted-foreground">
            {name}
          </div>
        ))}
        {calendarCells(shown).map((day, index) => {
          if (!day) return <div key={`blank-${index}`} aria-hidden />;
          const key = isoDay(day);
          const { shown: items, more } = dayCellItems(byDay.get(key) ?? []);
          return (
            <button
              key={key}
              type="button"
              aria-label={key}
              className="glass-card flex min-h-24 flex-col gap-1 overflow-hidden rounded-lg border p-2 text-left transition hover:border-electric-blue/60"
              onClick={() => navigate(`/daily?date=${key}`)}
            >
              <span
                className={cn(
                  "flex h-6 w-6 items-center justify-center rounded-full text-sm",
                  key === todayKey ? "bg-gradient-primary font-bold text-white" : "text-muted-foreground",
                )}
              >
                {day.getDate()}
              </span>
              {items.map((item) => (
                <DayItem key={`${item.kind}-${item.id}`} item={item} />
              ))}
              {more ? <span className="text-xs text-muted-foreground">{more}</span> : null}
            </button>
          );
        })}
      </section>

      <div className="flex gap-4 text-sm text-muted-foreground">
        <span className="flex items-center gap-1.5">
          <span className="h-3 w-3 rounded bg-emerald" aria-hidden /> Tasks
        </span>
        <span className="flex items-center gap-1.5">
          <span className="h-3 w-3 rounded bg-electric-blue" aria-hidden /> Daily Notes
        </span>
      </div>
    </div>
  );
}
