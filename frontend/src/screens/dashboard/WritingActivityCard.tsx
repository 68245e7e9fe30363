// The heat map of notes written per day, with the streaks, over a window of
// weeks the person chooses.
import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { cn } from "../../text/cn";
import { activityClient } from "../../backend/clients/activityClient";
import type { WritingActivity } from "../../backend/records";
import {
  activityWindows,
  dayLabel,
  dayTooltip,
  HEAT_STYLES,
  heatLevel,
  monthLabels,
  streakText,
  todayText,
  weekColumns,
} from "./writingActivity";
import { errorText } from "../../backend/errorText";

const ROW_LABELS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;
const HIDDEN_ROW_LABELS = new Set(["Tue", "Thu", "Sat"]);
const cell = "h-3 w-3 rounded-sm";

const activityCalls = activityClient();

export function WritingActivityCard() {
  const [weeks, setWeeks] = useState(26);
  const [activity, setActivity] = useState<WritingActivity | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    setLoading(true);
    activityCalls.writing(weeks).then(
      (answer) => {
        setActivity(answer);
        setError(null);
        setLoading(false);
      },
      (failure: unknown) => {
        setError(errorText(failure));
        setLoading(false);
      },
    );
  }, [weeks]);

  const columns = weekColumns(activity?.days ?? []);
  const labels = monthLabels(columns);
  const busiest = activity?.busiest ?? 0;
  return (
    <section className="glass-card flex flex-col gap-4 rounded-lg border p-5" aria-label="Writing activity">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="text-lg font-semibold">Writing activity</h2>
          <p className="text-sm text-muted-foreground" data-testid="streak-line">
            {activity ? streakText(activity.current_streak, activity.longest_streak) : "Loading…"}
            {activity && busiest > 1 ? ` · busiest day ${busiest} notes` : ""}
          </p>
        </div>
        <div className="flex gap-1" role="group" aria-label="Activity window">
          {activityWindows.map((window) => (
            <button
              key={window.weeks}
              type="button"
              aria-pressed={weeks === window.weeks}
              className={cn(
                "rounded-md px-2.5 py-1 text-xs",
                weeks === window.weeks
                  ? "bg-electric-blue/20 text-electric-blue"
                  : "text-muted-foreground hover:bg-white/10",
              )}
              onClick={() => setWeeks(window.weeks)}
            >
              {window.label}
            </button>
          ))}
        </div>
      </div>

      {error ? (
        <p role="alert" className="rounded-md border border-destructive/40 bg-destructive/10 p-3 text-sm text-red-300">
          {error}
        </p>
      ) : (
        <div className="flex gap-1 overflow-x-auto pb-1">
          <div className="flex flex-col gap-1 pr-1 pt-4 text-[10px] leading-3 text-muted-foreground">
            {ROW_LABELS.map((label) => (
              <span key={label} className={cn("h-3", HIDDEN_ROW_LABELS.has(label) && "invisible")}>
                {label}
              </span>
            ))}
          </div>
          {columns.map((column, index) => (
            <div key={column[0]?.day ?? index} className="flex w-3 shrink-0 flex-col gap-1">
              {/* A label may be wider than its column; it runs on over the next ones. */}
              <span className="h-3 overflow-visible whitespace-nowrap text-[10px] leading-3 text-muted-foreground">
                {labels[index]}
              </span>
              {column.map((day) => (
                <span
                  key={day.day}
                  role="img"
                  title={dayTooltip(day)}
                  aria-label={dayLabel(day)}
                  data-level={heatLevel(day.notes, busiest)}
                  className={cn(cell, HEAT_STYLES[heatLevel(day.notes, busiest)])}
                />
              ))}
            </div>
          ))}
        </div>
      )}

      <div className="flex items-center justify-between text-xs text-muted-foreground">
        <span>{activity ? todayText(activity.today) : ""}</span>
        <span className="flex items-center gap-1">
          {loading ? <Loader2 className="h-3 w-3 animate-spin" aria-label="Loading" /> : null}
          less
          {HEAT_STYLES.map((style) => (
            <span key={style} className={cn(cell, style)} aria-hidden />
          ))}
          more
        </span>
      </div>
    </section>
  );
}
