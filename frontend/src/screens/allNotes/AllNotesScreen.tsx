// All notes in one list, newest change first, filtered by title and folder;
// the chosen notes are moved, tagged, untagged or trashed in one go. The list
// (NoteList) draws only the rows on screen, so a vault of a hundred thousand
// notes scrolls smoothly.
import { Loader2, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { useDocumentStore } from "../../stores/documentStore";
import { noteListViews } from "../../stores/noteListViews";
import { errorText } from "../../backend/errorText";
import { IconButton } from "../../ui/IconButton";
import { documentClient } from "../../backend/clients/documentClient";

import { NoteList } from "./NoteList";
import {
  bulkDoneMessage,
  everyShownSelected,
  keepShown,
  noteMatches,
  toggleAll,
  toggleOne,
  type BulkAction,
  type NoteMatches,
} from "./noteSelection";
import { useNoteList } from "./useNoteList";
import { reclaimScreenFocus } from "../../ui/screenFocus";
import { Button } from "../../ui/Button";
import { fieldClass } from "../../ui/fieldClass";

const noteCalls = documentClient();

export function AllNotesScreen() {
  const navigate = useNavigate();
  const { documents, whole } = useNoteList();
  const folders = useDocumentStore((state) => state.folders);
  const [selection, setSelection] = useState<string[]>([]);
  const [titleFilter, setTitleFilter] = useState("");
  const [folderFilter, setFolderFilter] = useState("");
  const [tag, setTag] = useState("");
  const [destination, setDestination] = useState("");
  const [busy, setBusy] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  // Sorted when the list changes (a list read from the back-end comes sorted), filtered when a filter
  // does: a key in the title filter sorts nothing, and one typed at its end looks only at the notes shown.
  const views = useMemo(() => noteListViews(documents), [documents]);
  const lastMatches = useRef<NoteMatches | null>(null);
  const shown = useMemo(() => {
    lastMatches.current = noteMatches(views, titleFilter, folderFilter, lastMatches.current);
    return lastMatches.current.shown;
  }, [views, titleFilter, folderFilter]);
  useEffect(() => setSelection((current) => keepShown(current, shown)), [shown]);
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
      // The pressed button was disabled while the change ran, which left the keys on the page's body.
      requestAnimationFrame(reclaimScreenFocus);
    }
  };

  const idle = !busy && selection.length > 0;
  const emptyText = !whole
    ? "Loading notes…"
    : documents.length === 0
      ? "No notes yet."
      : "No notes match this filter.";
  return (
    <div className="relative flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-center gap-3 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">All notes</h1>
          <p className="text-sm text-muted-foreground" data-counts>
            {whole ? `${shown.length} shown · ${selection.length} selected` : "Loading all notes…"}
          </p>
        </div>
        <div className="relative">
          <input
            aria-label="Filter notes by title"
            placeholder="Filter by title"
            value={titleFilter}
            onChange={(event) => setTitleFilter(event.target.value)}
            className={cn(fieldClass, "w-56 pr-8")}
          />
          {titleFilter !== "" ? (
            <IconButton
              label="Clear the filter"
              look="plain"
              className="absolute right-1.5 top-1.5"
              onClick={() => setTitleFilter("")}
            >
              <X className="h-4 w-4" aria-hidden />
            </IconButton>
          ) : null}
        </div>
        <select
          aria-label="Filter by folder"
          value={folderFilter}
          onChange={(event) => setFolderFilter(event.target.value)}
          className={fieldClass}
        >
          <option value="">All folders</option>
          {folders.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
      </header>
      <div className="flex flex-wrap items-center gap-2 border-b border-white/10 px-6 py-3 text-sm">
        <Button
          look="plain"
          disabled={!whole || shown.length === 0}
          onClick={() => setSelection(toggleAll(selection, shown))}
        >
          {allChosen ? "Clear selection" : "Select all"}
        </Button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <select
          aria-label="Destination folder"
          value={destination}
          onChange={(event) => setDestination(event.target.value)}
          className={cn(fieldClass, "py-1.5")}
        >
          <option value="">No folder</option>
          {folders.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
        <Button look="plain" disabled={!idle} onClick={() => void run("move")}>
          Move
        </Button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <input
          aria-label="Tag to add or remove"
          placeholder="tag"
          value={tag}
          onChange={(event) => setTag(event.target.value)}
          className={cn(fieldClass, "w-32 py-1.5")}
        />
        <Button look="plain" disabled={!idle || tag.trim() === ""} onClick={() => void run("tag")}>
          Add tag
        </Button>
        <Button look="plain" disabled={!idle || tag.trim() === ""} onClick={() => void run("untag")}>
          Remove tag
        </Button>
        <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />
        <Button look="danger" disabled={!idle} onClick={() => void run("trash")}>
          Move to trash
        </Button>
      </div>
      {error ? (
        <p
          role="alert"
          className="mx-6 mt-3 rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300"
        >
          {error}
        </p>
      ) : success ? (
        <p
          role="status"
          className="mx-6 mt-3 rounded-md border border-emerald/40 bg-emerald/10 px-4 py-2 text-sm text-emerald"
        >
          {success}
        </p>
      ) : null}
      <NoteList
        notes={shown}
        emptyText={emptyText}
        folderNames={folderNames}
        chosen={chosen}
        onToggle={toggleNote}
        onOpen={openNote}
      />
      {busy ? (
        <div className="absolute inset-0 z-20 flex items-center justify-center bg-black/40" aria-label="Working">
          <Loader2 className="h-8 w-8 animate-spin text-electric-blue" aria-hidden />
        </div>
      ) : null}
    </div>
  );
}
