// The merge picker under the note's header: a search over the other notes'
// titles; the chosen note, once the user agrees, takes this note's blocks and
// opens, and this note goes to the trash.
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import type { Document } from "../../backend/records";
import { noteTitle } from "../../text/noteTitle";

export const MERGE_PICKER_SIZE = 30;

/** The notes the merge picker offers: not this one, title holding the search, at most 30. */
export function mergeCandidates(documents: readonly Document[], currentId: string, search: string): Document[] {
  const wanted = search.toLowerCase();
  return documents
    .filter((doc) => doc.id !== currentId && noteTitle(doc).toLowerCase().includes(wanted))
    .slice(0, MERGE_PICKER_SIZE);
}

export interface MergePickerProps {
  noteId: string;
  /** The search typed, kept by the page while the picker is closed. */
  search: string;
  onSearch(search: string): void;
  onClose(): void;
  /** Opens the target once this note was merged into it. */
  onMerged(targetId: string): void;
}

export function MergePicker({ noteId, search, onSearch, onClose, onMerged }: MergePickerProps) {
  const documents = useDocumentStore((s) => s.documents);
  const candidates = mergeCandidates(documents, noteId, search);

  const choose = async (target: Document) => {
    onClose();
    const name = target.title === "" ? "that note" : target.title;
    if (
      !window.confirm(`Append this note's blocks to “${name}” and move it to the trash? You can restore it afterwards.`)
    )
      return;
    try {
      await useDocumentStore.getState().mergeDocuments(noteId, target.id);
      onMerged(target.id);
    } catch (failure) {
      window.alert(errorText(failure));
    }
  };

  return (
    <div className="mx-auto mt-3 w-full max-w-3xl px-6">
      <div className="glass-panel rounded-lg border border-white/10 p-3">
        <input
          autoFocus
          value={search}
          placeholder="Merge this note into…"
          aria-label="Find the note to merge into"
          onChange={(event) => onSearch(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Escape") onClose();
          }}
          className="w-full rounded-md border border-white/10 bg-black/30 px-3 py-1.5 text-sm outline-none"
        />
        <ul className="mt-2 flex max-h-64 flex-col overflow-y-auto">
          {candidates.length === 0 ? (
            <li className="px-2 py-1.5 text-sm text-muted-foreground">
              No other notes match. A merge needs a target note.
            </li>
          ) : (
            candidates.map((doc) => (
              <li key={doc.id}>
                <button
                  type="button"
                  onClick={() => void choose(doc)}
                  className="w-full rounded-md px-2 py-1.5 text-left text-sm hover:bg-white/10"
                >
                  {noteTitle(doc)}
                </button>
              </li>
            ))
          )}
        </ul>
        <p className="mt-2 text-xs text-muted-foreground">
          This note’s blocks are appended to the chosen note; this one moves to the trash.
        </p>
      </div>
    </div>
  );
}
