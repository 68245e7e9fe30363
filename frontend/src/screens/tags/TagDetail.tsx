// The chosen tag: its name and use, the rename form (which also removes the
// tag), and its documents (each opens) and tasks.
import { CheckCircle2, Circle, Loader2, Pencil } from "lucide-react";
import { cn } from "../../text/cn";

import { counted } from "../../ui/counted";
import type { TagsScreenState } from "./useTagsScreen";
import { formatLocalDate } from "../../text/localDates";
import { Button } from "../../ui/Button";
import { fieldClass } from "../../ui/fieldClass";

const localDate = (time: string) => formatLocalDate(time);

export function TagDetail({ screen, selected }: { screen: TagsScreenState; selected: string }) {
  const { navigate, tagNotes, tagTasks, busy, editing, setEditing, setEditText } = screen;
  return (
    <div className="flex flex-col gap-5">
      <div className="flex items-start gap-3">
        <div className="mr-auto min-w-0">
          <h2 className="truncate text-xl font-semibold">{selected}</h2>
          <p className="text-sm text-muted-foreground">
            {counted(tagNotes.length, "document")}, {counted(tagTasks.length, "task")}
          </p>
        </div>
        <Button
          look="plain"
          onClick={() => {
            setEditing(selected);
            setEditText(selected);
          }}
          className="flex items-center gap-1.5"
        >
          {busy ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Pencil className="h-4 w-4" aria-hidden />}
          Rename
        </Button>
      </div>
      {editing === selected ? <RenameForm screen={screen} /> : null}
      {tagNotes.length > 0 ? (
        <section aria-label="Documents" className="flex flex-col gap-2">
          <h3 className="text-sm font-medium text-muted-foreground">Documents</h3>
          {tagNotes.map((note) => (
            <button
              key={note.id}
              type="button"
              onClick={() => navigate(`/documents/${note.id}`)}
              className="glass-card flex items-center justify-between gap-3 rounded-md border border-white/10 px-4 py-2 text-left text-sm hover:border-electric-blue/50"
            >
              <span className="truncate">{note.title || "Untitled"}</span>
              <span className="shrink-0 text-xs text-muted-foreground">Updated {localDate(note.updated_at)}</span>
            </button>
          ))}
        </section>
      ) : null}
      {tagTasks.length > 0 ? (
        <section aria-label="Tasks" className="flex flex-col gap-2">
          <h3 className="text-sm font-medium text-muted-foreground">Tasks</h3>
          {tagTasks.map((task) => (
            <div
              key={task.id}
              className="glass-card flex items-center gap-3 rounded-md border border-white/10 px-4 py-2 text-sm"
            >
              {task.completed ? (
                <CheckCircle2 className="h-4 w-4 text-emerald" aria-label="completed" />
              ) : (
                <Circle className="h-4 w-4 text-muted-foreground" aria-label="open" />
              )}
              <span className={cn("flex-1 truncate", task.completed && "text-muted-foreground line-through")}>
                {task.title}
              </span>
              {task.due_date ? (
                <span className="text-xs text-muted-foreground">Due {localDate(task.due_date)}</span>
              ) : null}
            </div>
          ))}
        </section>
      ) : null}
    </div>
  );
}

function RenameForm({ screen }: { screen: TagsScreenState }) {
  const { editText, setEditText, typed, rename, busy, setEditing } = screen;
  return (
    <div className="glass-card flex flex-col gap-3 rounded-lg border border-white/10 p-4">
      <input
        autoFocus
        aria-label="New tag name"
        placeholder="New tag name"
        value={editText}
        onChange={(event) => setEditText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && typed !== "") void rename(typed);
          if (event.key === "Escape") setEditing(null);
        }}
        className={fieldClass}
      />
      <div className="flex flex-wrap gap-2">
        <Button look="primary" disabled={busy || typed === ""} onClick={() => void rename(typed)}>
          {busy ? "Renaming…" : "Rename"}
        </Button>
        <Button look="danger" disabled={busy} onClick={() => void rename(null)}>
          Delete tag
        </Button>
        <Button look="plain" onClick={() => setEditing(null)}>
          Cancel
        </Button>
      </div>
      <p className="text-xs text-muted-foreground">
        Renaming updates every note and task. Renaming onto an existing tag merges the two; Delete removes it from every
        note without touching their text.
      </p>
    </div>
  );
}
