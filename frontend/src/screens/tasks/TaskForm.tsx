// The new-task form: title, description, priority and due date. The fields
// belong to the screen, so closing the form keeps what was typed.
import { useEffect, useRef } from "react";
import { PRIORITY_CHOICES } from "./taskDisplay";
import { Button } from "../../ui/Button";

export interface TaskDraft {
  title: string;
  description: string;
  priority: number;
  dueDate: string;
}

export const EMPTY_DRAFT: TaskDraft = { title: "", description: "", priority: 0, dueDate: "" };

const field = "w-full rounded-md border bg-black/30 px-3 py-2 text-sm outline-none focus:border-electric-blue";

export function TaskForm({
  draft,
  onChange,
  onAdd,
  onClose,
}: {
  draft: TaskDraft;
  onChange(draft: TaskDraft): void;
  onAdd(): void;
  onClose(): void;
}) {
  const title = useRef<HTMLInputElement>(null);
  useEffect(() => title.current?.focus(), []);
  return (
    <div className="glass-card flex flex-col gap-3 rounded-lg border p-4">
      <input
        ref={title}
        aria-label="Task title"
        className={field}
        placeholder="What needs to be done?"
        value={draft.title}
        onChange={(event) => onChange({ ...draft, title: event.target.value })}
        onKeyDown={(event) => {
          if (event.key === "Enter") onAdd();
          if (event.key === "Escape") onClose();
        }}
      />
      <textarea
        aria-label="Task description"
        className={field}
        rows={2}
        placeholder="Add description (optional)"
        value={draft.description}
        onChange={(event) => onChange({ ...draft, description: event.target.value })}
      />
      <div className="flex flex-wrap items-center gap-3">
        <select
          aria-label="Priority"
          className={`${field} w-auto`}
          value={draft.priority}
          onChange={(event) => onChange({ ...draft, priority: Number(event.target.value) })}
        >
          {PRIORITY_CHOICES.map((choice) => (
            <option key={choice.value} value={choice.value}>
              {choice.label}
            </option>
          ))}
        </select>
        <input
          type="date"
          aria-label="Due date"
          className={`${field} w-auto`}
          value={draft.dueDate}
          onChange={(event) => onChange({ ...draft, dueDate: event.target.value })}
        />
        <div className="ml-auto flex gap-2">
          <button
            type="button"
            className="rounded-md px-3 py-2 text-sm text-muted-foreground hover:bg-white/10"
            onClick={onClose}
          >
            Cancel
          </button>
          <Button look="primary" size="large" className="font-medium" onClick={onAdd}>
            Add Task
          </Button>
        </div>
      </div>
    </div>
  );
}
