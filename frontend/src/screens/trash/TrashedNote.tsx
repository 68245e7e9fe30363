// One note in the trash: its title, how long ago it was trashed and its tags,
// with Restore and Delete forever (both off while one of them runs).
import { Loader2, RotateCcw, Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { Document } from "../../backend/records";

import { trashAgeText } from "./trashTexts";
import { Button } from "../../ui/Button";

export function TrashedNote({
  note,
  busy,
  onRestore,
  onDelete,
}: {
  note: Document;
  busy: boolean;
  onRestore(): void;
  onDelete(): void;
}) {
  const title = note.title || "Untitled";
  return (
    <li data-note={note.id} className="glass-card flex items-center gap-3 rounded-lg border border-white/10 px-4 py-3">
      <div className="min-w-0 flex-1">
        <p className="truncate font-medium">{title}</p>
        <p className="truncate text-xs text-muted-foreground">
          {trashAgeText(note.deleted_at, Date.now())}
          {note.tags.length > 0 ? ` • ${note.tags.join(", ")}` : ""}
        </p>
      </div>
      <Button
        look="plain"
        disabled={busy}
        data-restore=""
        onClick={onRestore}
        aria-label={`Restore ${title}`}
        className="flex items-center gap-1.5"
      >
        {busy ? (
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
        ) : (
          <RotateCcw className="h-4 w-4" aria-hidden />
        )}
        Restore
      </Button>
      <IconButton
        label={`Delete ${title} forever`}
        title="Delete forever"
        look="danger"
        disabled={busy}
        onClick={onDelete}
      >
        <Trash2 className="h-4 w-4" aria-hidden />
      </IconButton>
    </li>
  );
}
