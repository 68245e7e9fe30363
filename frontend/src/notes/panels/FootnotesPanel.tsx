// The note's footnotes as the back-end finds them; an entry scrolls to the
// block of its first reference.
import { useCallback, useEffect, useState } from "react";
import { Loader2, RefreshCw, StickyNote } from "lucide-react";
import { errorText } from "../../backend/errorText";
import { footnoteClient } from "../../backend/clients/footnoteClient";
import type { FootnoteReport } from "../../backend/records";
import { scrollToBlock } from "../editor/blockRows";
import { SidePanel } from "./SidePanel";

const labels = (list: string[]) => list.map((label) => `[^${label}]`).join(", ");

const footnoteCalls = footnoteClient();

export function FootnotesPanel({ documentId, open, onClose }: { documentId: string; open: boolean; onClose(): void }) {
  const [report, setReport] = useState<FootnoteReport | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState("");

  const load = useCallback(async () => {
    setLoading(true);
    setError("");
    try {
      setReport(await footnoteCalls.report(documentId));
    } catch (failure) {
      // An earlier report is not shown beside the failure as if it were current.
      setReport(null);
      setError(errorText(failure));
    } finally {
      setLoading(false);
    }
  }, [documentId]);

  useEffect(() => {
    if (open) void load();
  }, [open, load]);

  if (!open) return null;

  const notes = report?.notes ?? [];
  return (
    <SidePanel
      title="Footnotes"
      icon={<StickyNote className="h-4 w-4 text-electric-violet" aria-hidden />}
      count={notes.length}
      closeLabel="Close footnotes"
      onClose={onClose}
      actions={
        <button
          type="button"
          title="Re-read the note"
          onClick={() => void load()}
          className="flex items-center gap-1 rounded px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
        >
          <RefreshCw className="h-3.5 w-3.5" aria-hidden />
          Refresh
        </button>
      }
    >
      {loading && !report ? (
        <div className="flex justify-center py-6">
          <Loader2 className="h-5 w-5 animate-spin text-muted-foreground" aria-label="Loading footnotes" />
        </div>
      ) : null}
      {error ? (
        <p
          role="alert"
          className="mb-3 rounded-md border border-destructive/40 bg-destructive/10 p-2 text-sm text-destructive"
        >
          {error}
        </p>
      ) : null}
      {report && notes.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          No footnotes yet. Type <code className="rounded bg-black/40 px-1">[^1]</code> in the text and define it with{" "}
          <code className="rounded bg-black/40 px-1">[^1]: your note</code>.
        </p>
      ) : null}
      {notes.length > 0 ? (
        <ol className="flex flex-col gap-2">
          {notes.map((note) => (
            <li key={note.id}>
              <button
                type="button"
                onClick={() => scrollToBlock(note.block_id, "center")}
                className="flex w-full items-start gap-2 rounded-md p-2 text-left text-sm hover:bg-white/[0.05]"
              >
                <span className="rounded-full bg-electric-violet/25 px-2 text-xs tabular-nums text-[#a79cff]">
                  {note.number}
                </span>
                {note.text === "" ? (
                  <span className="italic text-orange">{`No definition for [^${note.id}]`}</span>
                ) : (
                  <span>{note.text}</span>
                )}
              </button>
            </li>
          ))}
        </ol>
      ) : null}
      {report && (report.unused.length > 0 || report.duplicates.length > 0) ? (
        <div className="mt-4 flex flex-col gap-1 border-t border-white/10 pt-3 text-xs text-muted-foreground">
          {report.unused.length > 0 ? <p>{`Never referenced: ${labels(report.unused)}`}</p> : null}
          {report.duplicates.length > 0 ? (
            <p>{`Defined more than once (first wins): ${labels(report.duplicates)}`}</p>
          ) : null}
        </div>
      ) : null}
    </SidePanel>
  );
}
