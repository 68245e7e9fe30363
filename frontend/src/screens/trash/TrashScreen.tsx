// The trash: notes moved there, put back one at a time, deleted for good one
// at a time, all at once, or those trashed longer ago than a chosen window.
import { Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import { trashClient } from "../../backend/clients/trashClient";
import type { Document } from "../../backend/records";
import { counted } from "../../ui/counted";

import { deleteForeverQuestion, emptyTrashQuestion, purgedMessage, purgeQuestion, retentionDays } from "./trashTexts";
import { TrashedNote } from "./TrashedNote";
import { TrashRetention } from "./TrashRetention";
import { Button } from "../../ui/Button";
import { elementMarked, focusWhenShown } from "../../ui/focusWhenShown";
import { screenHeading } from "../../ui/screenFocus";

const trashCalls = trashClient();

const restoreButtonOf = (id: string) => elementMarked("note", id)?.querySelector<HTMLElement>("[data-restore]") ?? null;

export function TrashScreen() {
  const navigate = useNavigate();
  const [notes, setNotes] = useState<Document[]>([]);
  const [loading, setLoading] = useState(true);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [retention, setRetention] = useState("30");
  const [purging, setPurging] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);

  const load = async () => {
    setLoading(true);
    setNotes(await useDocumentStore.getState().loadTrash());
    setLoading(false);
  };
  useEffect(() => {
    void load();
  }, []);

  const drop = (id: string) => setNotes((list) => list.filter((note) => note.id !== id));

  const restore = async (note: Document) => {
    setBusyId(note.id);
    setError(null);
    const store = useDocumentStore.getState();
    const restored = await store.restoreDocument(note.id).then(
      () => true,
      () => false,
    );
    await useDocumentStore.getState().loadDocuments();
    if (restored) {
      // The row that takes its place keeps the keys: the next one, else the one before, else the heading.
      const place = notes.findIndex((entry) => entry.id === note.id);
      const next = notes[place + 1] ?? notes[place - 1];
      drop(note.id);
      focusWhenShown(() => (next ? restoreButtonOf(next.id) : null), screenHeading, next ? undefined : 0);
    } else {
      // Refused: the row stays, and its Restore takes the keys back once it is enabled again.
      focusWhenShown(() => {
        const button = restoreButtonOf(note.id);
        return button && !(button as HTMLButtonElement).disabled ? button : null;
      });
    }
    setBusyId(null);
  };

  const deleteForever = async (note: Document) => {
    if (!window.confirm(deleteForeverQuestion(note.title))) return;
    setBusyId(note.id);
    setError(null);
    const deleted = await useDocumentStore
      .getState()
      .deleteDocumentForever(note.id)
      .then(
        () => true,
        () => false,
      );
    if (deleted) drop(note.id);
    setBusyId(null);
  };

  const emptyAll = async () => {
    if (!window.confirm(emptyTrashQuestion(notes.length))) return;
    setError(null);
    const removed = await useDocumentStore.getState().emptyTrash();
    if (removed === 0 && notes.length > 0) setError("Nothing could be removed. Try again.");
    else setNotes([]);
  };

  const purge = async () => {
    const days = retentionDays(retention);
    if (days === null) {
      setError("Choose a window of at least one day.");
      return;
    }
    if (!window.confirm(purgeQuestion(days))) return;
    setPurging(true);
    setError(null);
    setSuccess(null);
    try {
      setSuccess(purgedMessage(await trashCalls.purgeOld(days), days));
      await load();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setPurging(false);
    }
  };

  return (
    <div className="h-full overflow-auto">
      <header className="sticky top-0 z-10 flex items-center gap-4 border-b border-white/10 bg-background px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">Trash</h1>
          <p className="text-sm text-muted-foreground">
            {notes.length === 0
              ? "Nothing here — deleted notes land here first."
              : `${counted(notes.length, "note")} you can still restore`}
          </p>
        </div>
        {notes.length > 0 ? (
          <button
            type="button"
            onClick={() => void emptyAll()}
            className="flex items-center gap-2 rounded-md bg-destructive/80 px-3 py-1.5 text-sm text-white hover:bg-destructive"
          >
            <Trash2 className="h-4 w-4" aria-hidden />
            Empty trash
          </button>
        ) : null}
      </header>
      <div className="mx-auto flex max-w-4xl flex-col gap-4 p-6">
        {error ? (
          <p
            role="alert"
            className="rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300"
          >
            {error}
          </p>
        ) : null}
        {success ? (
          <p className="rounded-md border border-emerald/40 bg-emerald/10 px-4 py-2 text-sm text-emerald">{success}</p>
        ) : null}
        {notes.length > 0 ? (
          <TrashRetention
            retention={retention}
            onRetention={setRetention}
            purging={purging}
            onPurge={() => void purge()}
          />
        ) : null}
        {loading ? (
          <p className="text-muted-foreground">Loading the trash…</p>
        ) : notes.length === 0 ? (
          <div className="flex flex-col items-center gap-3 py-16 text-center text-muted-foreground">
            <Trash2 className="h-12 w-12" aria-hidden />
            <p>Deleted notes wait here until you empty the trash.</p>
            <Button look="plain" onClick={() => navigate("/documents")}>
              Back to documents
            </Button>
          </div>
        ) : (
          <>
            <ul className="flex flex-col gap-2" aria-label="Notes in the trash">
              {notes.map((note) => (
                <TrashedNote
                  key={note.id}
                  note={note}
                  busy={busyId === note.id}
                  onRestore={() => void restore(note)}
                  onDelete={() => void deleteForever(note)}
                />
              ))}
            </ul>
            <p className="text-center text-xs text-muted-foreground">
              Restoring a note puts it back in its folder with its links intact.
            </p>
          </>
        )}
      </div>
    </div>
  );
}
