// The header the calendar and the timeline share: the title and the period
// shown, the month/week switch, Today, and steps back and forward.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { cn } from "../../text/cn";

export type PeriodMode = "month" | "week";

interface PeriodHeaderProps {
  title: string;
  period: string;
  mode: PeriodMode;
  onMode(mode: PeriodMode): void;
  onToday(): void;
  /** Steps one period back (-1) or forward (1). */
  onStep(step: -1 | 1): void;
  previousLabel: string;
  nextLabel: string;
}

export function PeriodHeader({
  title,
  period,
  mode,
  onMode,
  onToday,
  onStep,
  previousLabel,
  nextLabel,
}: PeriodHeaderProps) {
  return (
    <header className="flex flex-wrap items-center justify-between gap-4">
      <div>
        <h1 className="text-3xl font-bold">{title}</h1>
        <p className="text-muted-foreground">{period}</p>
      </div>
      <div className="flex items-center gap-2">
        {(["month", "week"] as const).map((id) => (
          <button
            key={id}
            type="button"
            aria-pressed={mode === id}
            className={cn(
              "rounded-md px-3 py-1.5 text-sm",
              mode === id ? "bg-electric-blue/20 text-electric-blue" : "text-muted-foreground hover:bg-white/10",
            )}
            onClick={() => onMode(id)}
          >
            {id === "month" ? "Month" : "Week"}
          </button>
        ))}
        <button type="button" className="rounded-md border px-3 py-1.5 text-sm hover:bg-white/10" onClick={onToday}>
          Today
        </button>
        <IconButton label={previousLabel} look="toolbar" onClick={() => onStep(-1)}>
          <ChevronLeft className="h-5 w-5" aria-hidden />
        </IconButton>
        <IconButton label={nextLabel} look="toolbar" onClick={() => onStep(1)}>
          <ChevronRight className="h-5 w-5" aria-hidden />
        </IconButton>
      </div>
    </header>
  );
}
