// One row of the all-notes list: the note's choice box, its title (which
// opens it), its change date, folder and tags.
import { CheckSquare, Square, Star } from "lucide-react";
import { memo } from "react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import type { Document } from "../../backend/records";
import { formatLocalDate } from "../../text/localDates";
import { noteTitle } from "../../text/noteTitle";

export const ROW_HEIGHT = 64;

interface NoteRowProps {
  note: Document;
  /** The row's distance from the top of the list, in pixels. */
  offset: number;
  folderName: string | null;
  chosen: boolean;
  onToggle(id: string): void;
  onOpen(id: string): void;
}

// A row renders again only when its own note, place, folder name or choice
// changes: a scroll renders the rows it brings in, not the ones still shown,
// and those into the elements of the rows it took away (rowSlot). It is
// placed by a transform, which moves it without laying out the list.
export const NoteRow = memo(function NoteRow({ note, offset, folderName, chosen, onToggle, onOpen }: NoteRowProps) {
  const title = noteTitle(note);
  return (
    <li
      style={{ height: ROW_HEIGHT, transform: `translateY(${offset}px)` }}
      data-note={note.id}
      className={cn(
        "absolute inset-x-0 top-0 flex items-center gap-3 border-b border-white/5 px-3 [contain:strict]",
        chosen && "bg-electric-blue/10",
      )}
    >
      <IconButton label={`Select ${title}`} look="plain" pressed={chosen} onClick={() => onToggle(note.id)}>
        {chosen ? <CheckSquare className="h-5 w-5" aria-hidden /> : <Square className="h-5 w-5" aria-hidden />}
      </IconButton>
      <div className="min-w-0 flex-1">
        <button
          type="button"
          onClick={() => onOpen(note.id)}
          className="flex max-w-full items-center gap-1.5 text-left font-medium hover:text-electric-blue"
        >
          <span className="truncate">{title}</span>
          {note.is_favorite ? <Star className="h-3.5 w-3.5 shrink-0 fill-sun text-sun" aria-label="favourite" /> : null}
        </button>
        <p className="flex gap-2 truncate text-xs text-muted-foreground">
          <span>{formatLocalDate(note.updated_at)}</span>
          {folderName !== null ? <span>{folderName}</span> : null}
          {note.tags.map((tag) => (
            <span key={tag} className="text-electric-blue/80">
              #{tag}
            </span>
          ))}
        </p>
      </div>
    </li>
  );
});
