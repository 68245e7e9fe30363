// One item of a day cell on the calendar and the timeline.
import { CheckCircle2, FileText } from "lucide-react";
import { cn } from "../../text/cn";
import type { CalendarItem } from "./calendarItems";

/** One item of a day cell: a task in green with a check mark (struck through when asked and done), a daily note in blue with a page. */
export function DayItem({ item, strikeDone = false }: { item: CalendarItem; strikeDone?: boolean }) {
  const Icon = item.kind === "task" ? CheckCircle2 : FileText;
  return (
    <span
      title={item.title}
      className={cn(
        "flex items-center gap-1 truncate rounded px-1 py-0.5 text-xs",
        item.kind === "task" ? "bg-emerald/15 text-emerald" : "bg-electric-blue/15 text-sky-300",
        strikeDone && item.completed && "line-through",
      )}
    >
      <Icon className="h-3 w-3 shrink-0" aria-hidden />
      <span className="truncate">{item.title}</span>
    </span>
  );
}
