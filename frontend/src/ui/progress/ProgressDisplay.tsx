// The one progress display of every long job: a bar with its line of text,
// read by a screen reader as a progress bar named by its label. Without a
// total it shows the line and an indeterminate bar.
import { cn } from "../../text/cn";
import { type Progress, percentDone } from "./progressText";

interface ProgressDisplayProps {
  /** The accessible name: what is in progress. */
  label: string;
  progress: Progress;
  className?: string;
}

export function ProgressDisplay({ label, progress, className }: ProgressDisplayProps) {
  const percent = percentDone(progress);
  const known = percent !== null && progress.total !== null;
  return (
    <div className={cn("flex w-full flex-col gap-1", className)}>
      <div
        role="progressbar"
        aria-label={label}
        aria-valuemin={known ? 0 : undefined}
        aria-valuemax={known ? (progress.total ?? undefined) : undefined}
        aria-valuenow={known ? progress.done : undefined}
        aria-valuetext={progress.text}
        className="h-1.5 w-full overflow-hidden rounded-full bg-white/10"
      >
        <div
          className={cn(
            "h-full rounded-full bg-electric-blue transition-[width] duration-200",
            known ? null : "w-1/3 animate-pulse",
          )}
          style={known ? { width: `${percent}%` } : undefined}
        />
      </div>
      <p className="text-xs text-muted-foreground" data-testid="progress-text">
        {progress.text}
      </p>
    </div>
  );
}
