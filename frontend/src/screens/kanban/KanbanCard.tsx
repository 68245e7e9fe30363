// One task on the board: check button, title, description, due-date and tag
// chips, and a delete button shown while the card is hovered or holds the
// focus. The card is dragged by its id, or its column chosen from the
// keyboard in its column list.
import { Calendar, CheckCircle2, Circle, Tag, Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { cn } from "../../text/cn";
import type { Task } from "../../backend/records";
import { localDateText } from "../../ui/dates/calendarDay";
import { columnOf, kanbanColumns, type ColumnId } from "./kanbanColumns";

export function KanbanCard({
  task,
  dragging,
  onDragStart,
  onDragEnd,
  onMove,
  onToggle,
  onDelete,
}: {
  task: Task;
  dragging: boolean;
  onDragStart(): void;
  onDragEnd(): void;
  /** Moves the card to a column, as a drop on it does. */
  onMove(column: ColumnId): void;
  onToggle(): void;
  onDelete(): void;
}) {
  const name = task.title || "Untitled";
  return (
    <li
      draggable
      data-task={task.id}
      aria-label={name}
      className={cn(
        "glass-card group flex cursor-grab items-start gap-2 rounded-lg border p-3",
        dragging && "opacity-40",
      )}
      onDragStart={(event) => {
        event.dataTransfer.setData("text/plain", task.id);
        event.dataTransfer.effectAllowed = "move";
        onDragStart();
      }}
      onDragEnd={onDragEnd}
    >
      <IconButton
        label={task.completed ? `Mark "${name}" as not done` : `Mark "${name}" as done`}
        look="plain"
        pressed={task.completed}
        className="bg-transparent"
        onClick={onToggle}
      >
        {task.completed ? (
          <CheckCircle2 className="h-4 w-4 text-emerald" aria-hidden />
        ) : (
          <Circle className="h-4 w-4" aria-hidden />
        )}
      </IconButton>
      <div className="min-w-0 flex-1">
        <p className={cn("text-sm font-medium", task.completed && "text-muted-foreground line-through")}>{name}</p>
        {task.description ? <p className="line-clamp-2 text-xs text-muted-foreground">{task.description}</p> : null}
        {task.due_date || task.tags.length > 0 ? (
          <div className="mt-1.5 flex flex-wrap gap-1.5 text-xs">
            {task.due_date ? (
              <span className="inline-flex items-center gap-1 rounded-full bg-white/5 px-2 py-0.5 text-muted-foreground">
                <Calendar className="h-3 w-3" aria-hidden />
                {localDateText(task.due_date)}
              </span>
            ) : null}
            {task.tags[0] ? (
              <span className="inline-flex items-center gap-1 rounded-full bg-electric-violet/20 px-2 py-0.5 text-violet-300">
                <Tag className="h-3 w-3" aria-hidden />
                {task.tags[0]}
              </span>
            ) : null}
          </div>
        ) : null}
        <select
          aria-label={`Column of "${name}"`}
          value={columnOf(task)}
          onChange={(event) => onMove(event.target.value as ColumnId)}
          className="mt-2 rounded-md border border-border bg-card px-1.5 py-0.5 text-xs text-muted-foreground"
        >
          {kanbanColumns.map((column) => (
            <option key={column.id} value={column.id}>
              {column.title}
            </option>
          ))}
        </select>
      </div>
      <IconButton label={`Delete "${name}"`} look="rowDelete" onClick={onDelete}>
        <Trash2 className="h-4 w-4" aria-hidden />
      </IconButton>
    </li>
  );
}
