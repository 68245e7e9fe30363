// The tasks' due days and the daily notes on a month grid; a day opens its
// daily note.
import { useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { isoDay, spokenMonth } from "../../ui/dates/calendarDay";
import { calendarItems, dayCellItems, itemsByDay } from "./calendarItems";
import { DayItem } from "./DayItem";
import { PeriodHeader, type PeriodMode } from "./PeriodHeader";
import { CALENDAR_WEEKDAYS, calendarCells, monthTitle, stepMonth } from "./monthGrid";
import { useTasksAndNotes } from "./useTasksAndNotes";

export function CalendarScreen() {
  const navigate = useNavigate();
  const [shown, setShown] = useState(() => new Date());
  const [mode, setMode] = useState<PeriodMode>("month");
  const { tasks, notes } = useTasksAndNotes("Failed to load calendar data:");
  const byDay = useMemo(() => itemsByDay(calendarItems(tasks, notes)), [tasks, notes]);
  const todayKey = isoDay(new Date());

  return (
    <div className="flex h-full flex-col gap-5 overflow-auto p-8">
      <PeriodHeader
        title="Calendar"
        period={monthTitle(shown)}
        mode={mode}
        onMode={setMode}
        onToday={() => setShown(new Date())}
        onStep={(step) => setShown(stepMonth(shown, step))}
        previousLabel="Previous month"
        nextLabel="Next month"
      />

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
              data-day={key}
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
                {/* Read out after the number shown: "14 December 2026", then the day's items. */}
                <span className="sr-only"> {spokenMonth(day)}</span>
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
