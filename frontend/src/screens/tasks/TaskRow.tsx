// One task of the list: completion box, title, description, due-date chip,
// priority badge and a delete button shown while the row is hovered or
// holds the focus.
import { AlertCircle, Calendar, CheckCircle2, Circle, Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { cn } from "../../text/cn";
import type { Task } from "../../backend/records";
import { localDateText } from "../../ui/dates/calendarDay";
import { isOverdue, priorityBadge } from "./taskDisplay";

export function TaskRow({ task, onToggle, onDelete }: { task: Task; onToggle(): void; onDelete(): void }) {
  const badge = priorityBadge(task.priority);
  const overdue = isOverdue(task);
  const name = task.title || "Untitled";
  return (
    <li data-task={task.id} className="glass-card group flex items-start gap-3 rounded-lg border p-3" aria-label={name}>
      <IconButton
        label={task.completed ? `Mark "${name}" as not done` : `Mark "${name}" as done`}
        look="plain"
        pressed={task.completed}
        className="mt-0.5 bg-transparent"
        onClick={onToggle}
      >
        {task.completed ? (
          <CheckCircle2 className="h-5 w-5 text-emerald" aria-hidden />
        ) : (
          <Circle className="h-5 w-5" aria-hidden />
        )}
      </IconButton>
      <div className="min-w-0 flex-1">
        <p className={cn("font-medium", task.completed && "text-muted-foreground line-through")}>{name}</p>
        {task.description ? <p className="truncate text-sm text-muted-foreground">{task.description}</p> : null}
        <div className="mt-1.5 flex flex-wrap items-center gap-2 text-xs">
          {task.due_date ? (
            <span
              data-testid="due-date"
              className={cn(
                "inline-flex items-center gap-1 rounded-full px-2 py-0.5",
                overdue ? "bg-red-500/15 text-red-400" : "bg-white/5 text-muted-foreground",
              )}
            >
              {overdue ? (
                <AlertCircle className="h-3 w-3" aria-label="Overdue" />
              ) : (
                <Calendar className="h-3 w-3" aria-hidden />
              )}
              {localDateText(task.due_date)}
            </span>
          ) : null}
          <span className={cn("rounded-full px-2 py-0.5", badge.className)}>{badge.text}</span>
        </div>
      </div>
      <IconButton label={`Delete "${name}"`} look="rowDelete" onClick={onDelete}>
        <Trash2 className="h-4 w-4" aria-hidden />
      </IconButton>
    </li>
  );
}
