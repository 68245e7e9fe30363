// All notes in one list, newest change first, filtered by title and folder;
// the chosen notes are moved, tagged, untagged or trashed in one go. The list
// draws only the rows on screen, so a vault of thousands of notes scrolls
// smoothly.
import { CheckSquare, Loader2, Square, Star, X } from "lucide-react";
import { memo, useCallback, useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import { IconButton } from "../../ui/IconButton";
import { documentClient } from "../../backend/clients/documentClient";
import type { Document } from "../../backend/records";
import { fieldClass, plainButton } from "../DialogFrame";
import { rowSlot, useRowWindow } from "../rowWindow";
import { bulkDoneMessage, everyShownSelected, keepShown, shownNotes, shownTitle, toggleAll, toggleOne, type BulkAction } from "./noteSelection";

const ROW_HEIGHT = 64;

const noteCalls = documentClient();

// One formatter for every row: a date formatted through toLocaleDateString
// builds its formatter again each time, which a scroll pays for every row.
const rowDate = new Intl.DateTimeFormat();

interface NoteRowProps {
  note: Document;
  folderName: string | null;
  chosen: boolean;
  onToggle(id: string): void;
  onOpen(id: string): void;
}

// A row renders again only when its own note, folder name or choice changes:
// a scroll renders the rows it brings in, not the ones still shown, and
// those into the elements of the rows it took away (rowSlot).
const NoteRow = memo(function NoteRow({ note, folderName, chosen, onToggle, onOpen }: NoteRowProps) {
  const title = shownTitle(note.title);
  return (
    <li
      style={{ height: ROW_HEIGHT }}
      data-note={note.id}
      className={cn("flex items-center gap-3 border-b border-white/5 px-3 [contain:strict]", chosen && "bg-electric-blue/10")}
    >
      <IconButton label={`${chosen ? "Deselect" : "Select"} ${title}`} look="plain" pressed={chosen} onClick={() => onToggle(note.id)}>
        {chosen ? <CheckSquare className="h-5 w-5" aria-hidden /> : <Square className="h-5 w-5" aria-hidden />}
      </IconButton>
      <div className="min-w-0 flex-1">
        <button type="button" onClick={() => onOpen(note.id)} className="flex max-w-full items-center gap-1.5 text-left font-medium hover:text-electric-blue">
          <span className="truncate">{title}</span>
          {note.is_favorite ? <Star className="h-3.5 w-3.5 shrink-0 fill-sun text-sun" aria-label="favourite" /> : null}
        </button>
        <p className="flex gap-2 truncate text-xs text-muted-foreground">
          <span>{rowDate.format(new Date(note.updated_at))}</span>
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

export function AllNotesScreen() {
  const navigate = useNavigate();
  const documents = useDocumentStore((state) => state.documents);
  const folders = useDocumentStore((state) => state.folders);
  const [selection, setSelection] = useState<string[]>([]);
  const [titleFilter, setTitleFilter] = useState("");
  const [folderFilter, setFolderFilter] = useState("");
  const [tag, setTag] = useState("");
  const [destination, setDestination] = useState("");
  const [busy, setBusy] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    const store = useDocumentStore.getState();
    void store.loadDocuments();
    void store.loadFolders();
  }, []);

  const shown = useMemo(() => shownNotes(documents, titleFilter, folderFilter), [documents, titleFilter, folderFilter]);
  useEffect(() => setSelection((current) => keepShown(current, shown)), [shown]);
  const [scroller, window] = useRowWindow<HTMLDivElement>(ROW_HEIGHT, shown.length);
  const folderNames = useMemo(() => new Map(folders.map((folder) => [folder.id, folder.name])), [folders]);
  const chosen = useMemo(() => new Set(selection), [selection]);
  const allChosen = useMemo(() => everyShownSelected(selection, shown), [selection, shown]);
  const toggleNote = useCallback((id: string) => setSelection((current) => toggleOne(current, id)), []);
  const openNote = useCallback((id: string) => navigate(`/documents/${id}`), [navigate]);

  const run = async (action: BulkAction) => {
    if (selection.length === 0) {
      setError("Select at least one note first.");
      return;
    }
    setBusy(true);
    setSuccess(null);
    setError(null);
    try {
      const ids = [...selection];
      const changed =
        action === "move"
          ? await noteCalls.bulkMove(ids, destination === "" ? null : destination)
          : action === "trash"
            ? await noteCalls.bulkTrash(ids)
            : await noteCalls.bulkTag(ids, tag, action === "tag");
      setSuccess(bulkDoneMessage(action, changed));
      setSelection([]);
      await useDocumentStore.getState().loadDocuments();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const idle = !busy && selection.length > 0;
  return (
    <div className="relative flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-center gap-3 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">All notes</h1>
          <p className="text-sm text-muted-foreground" data-counts>
            {shown.length} shown · {selection.length} selected
          </p>
        </div>
        <div className="relative">
          <input aria-label="Filter notes by title" placeholder="Filter by title" value={titleFilter} onChange={(event) => setTitleFilter(event.target.value)} className={cn(fieldClass, "w-56 pr-8")} />
          {titleFilter !== "" ? (
            <IconButton label="Clear the filter" look="plain" className="absolute right-1.5 top-1.5" onClick={() => setTitleFilter("")}>
              <X className="h-4 w-4" aria-hidden />
            </IconButton>
          ) : null}
        </div>
        <select aria-label="Filter by folder" value={folderFilter} onChange={(event) => setFolderFilter(event.target.value)} className={fieldClass}>
          <option value="">All folders</option>
          {folders.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
      </header>
      <div className="flex flex-wrap items-center gap-2 border-b border-white/10 px-6 py-3 text-sm">
        <button type="button" disabled={shown.length === 0} onClick={() => setSelection(toggleAll(selection, shown))} className={plainButton}>
          {allChosen ? "Clear selection" : "Select all"}
        </button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <select aria-label="Destination folder" value={destination} onChange={(event) => setDestination(event.target.value)} className={cn(fieldClass, "py-1.5")}>
          <option value="">No folder</option>
          {folders.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
        <button type="button" disabled={!idle} onClick={() => void run("move")} className={plainButton}>
          Move
        </button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <input aria-label="Tag to add or remove" placeholder="tag" value={tag} onChange={(event) => setTag(event.target.value)} className={cn(fieldClass, "w-32 py-1.5")} />
        <button type="button" disabled={!idle || tag.trim() === ""} onClick={() => void run("tag")} className={plainButton}>
          Add tag
        </button>
        <button type="button" disabled={!idle || tag.trim() === ""} onClick={() => void run("untag")} className={plainButton}>
          Remove tag
        </button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <button type="button" disabled={!idle} onClick={() => void run("trash")} className="rounded-md border border-destructive/50 px-3 py-1.5 text-sm text-red-300 transition hover:bg-destructive/20 disabled:opacity-50">
          Move to trash
        </button>
      </div>
      {error ? (
        <p role="alert" className="mx-6 mt-3 rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300">
          {error}
        </p>
      ) : success ? (
        <p role="status" className="mx-6 mt-3 rounded-md border border-emerald/40 bg-emerald/10 px-4 py-2 text-sm text-emerald">
          {success}
        </p>
      ) : null}
      <div ref={scroller} data-scroller="notes" className="min-h-0 flex-1 overflow-auto px-6 py-3 [contain:strict]">
        {shown.length === 0 ? (
          <p className="py-12 text-center text-muted-foreground">{documents.length === 0 ? "No notes yet." : "No notes match this filter."}</p>
        ) : (
          <ul aria-label="Notes" style={{ paddingTop: window.above, paddingBottom: window.below }}>
            {shown.slice(window.start, window.end).map((note, at) => (
              <NoteRow
                key={rowSlot(window, window.start + at)}
                note={note}
                folderName={note.folder_id === null ? null : (folderNames.get(note.folder_id) ?? null)}
                chosen={chosen.has(note.id)}
                onToggle={toggleNote}
                onOpen={openNote}
              />
            ))}
          </ul>
        )}
      </div>
      {busy ? (
        <div className="absolute inset-0 z-20 flex items-center justify-center bg-black/40" aria-label="Working">
          <Loader2 className="h-8 w-8 animate-spin text-electric-blue" aria-hidden />
        </div>
      ) : null}
    </div>
  );
}
