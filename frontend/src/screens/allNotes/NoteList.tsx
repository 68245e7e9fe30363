// The all-notes list: a scroller that draws only the rows on screen (and a
// small margin), each row placed at its own offset by a transform. A scroll
// renders this list alone, not the screen around it, and the list's height
// never changes with the rows drawn, so a scroll lays out only the rows it
// brings in.
import { memo } from "react";
import type { Document } from "../../backend/records";
import { rowSlot, useRowWindow } from "../../ui/rowWindow";
import { NoteRow, ROW_HEIGHT } from "./NoteRow";

interface NoteListProps {
  notes: readonly Document[];
  /** What the list says when it shows no note. */
  emptyText: string;
  folderNames: ReadonlyMap<string, string>;
  chosen: ReadonlySet<string>;
  onToggle(id: string): void;
  onOpen(id: string): void;
}

export const NoteList = memo(function NoteList({
  notes,
  emptyText,
  folderNames,
  chosen,
  onToggle,
  onOpen,
}: NoteListProps) {
  const [scroller, window] = useRowWindow<HTMLDivElement>(ROW_HEIGHT, notes.length);
  return (
    <div ref={scroller} data-scroller="notes" className="min-h-0 flex-1 overflow-auto px-6 py-3 [contain:strict]">
      {notes.length === 0 ? (
        <p className="py-12 text-center text-muted-foreground">{emptyText}</p>
      ) : (
        <ul aria-label="Notes" className="relative" style={{ height: notes.length * ROW_HEIGHT }}>
          {notes.slice(window.start, window.end).map((note, at) => (
            <NoteRow
              key={rowSlot(window, window.start + at)}
              note={note}
              offset={(window.start + at) * ROW_HEIGHT}
              folderName={note.folder_id === null ? null : (folderNames.get(note.folder_id) ?? null)}
              chosen={chosen.has(note.id)}
              onToggle={onToggle}
              onOpen={onOpen}
            />
          ))}
        </ul>
      )}
    </div>
  );
});
