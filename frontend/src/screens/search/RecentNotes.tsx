// The five notes edited last, shown while the query box is empty.
import type { Document } from "../../backend/records";
import { noteListViews } from "../../stores/noteListViews";
import { formatLocalDate } from "../../text/localDates";

export function RecentNotes({ notes, onOpen }: { notes: readonly Document[]; onOpen(id: string): void }) {
  if (notes.length === 0) return <p className="text-muted-foreground">No documents yet. Create your first one!</p>;
  // The list's own view, worked out once per list (the sidebar shows the same five): no sort of every note.
  const { recent } = noteListViews(notes);
  return (
    <section aria-label="Recent notes">
      <h2 className="mb-3 text-sm font-semibold uppercase tracking-wide text-muted-foreground">Recent notes</h2>
      <ul className="space-y-2">
        {recent.map((note) => (
          <li key={note.id}>
            <button
              type="button"
              onClick={() => onOpen(note.id)}
              className="glass-card block w-full rounded-lg border p-3 text-left transition hover:border-electric-blue/60"
            >
              <span className="block font-medium">{note.title || "Untitled"}</span>
              <span className="text-xs text-muted-foreground">
                Edited {formatLocalDate(note.updated_at)}
                {note.tags.length > 0 ? ` · ${note.tags.join(", ")}` : ""}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
