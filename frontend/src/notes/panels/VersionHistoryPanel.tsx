// The stored versions of the open note: save one, restore one, delete one.
import { useCallback, useEffect, useState } from "react";
import { History, Loader2, RotateCcw, Save, Trash2 } from "lucide-react";
import { cn } from "../../text/cn";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import type { DocumentVersionSummary } from "../../backend/records";
import { formatVersionTime } from "../noteDates";
import { SidePanel } from "./SidePanel";
import { IconButton } from "../../ui/IconButton";
import { Button } from "../../ui/Button";

export function VersionHistoryPanel({
  documentId,
  open,
  onClose,
}: {
  documentId: string;
  open: boolean;
  onClose(): void;
}) {
  const snapshotNote = useDocumentStore((s) => s.snapshotNote);
  const loadVersions = useDocumentStore((s) => s.loadVersions);
  const restoreVersion = useDocumentStore((s) => s.restoreVersion);
  const deleteVersion = useDocumentStore((s) => s.deleteVersion);
  const [versions, setVersions] = useState<DocumentVersionSummary[]>([]);
  // Whether the shown list is the answer of a successful read: only then may "no versions" be said.
  const [listed, setListed] = useState(false);
  const [loading, setLoading] = useState(false);
  const [running, setRunning] = useState<string | null>(null);
  const [error, setError] = useState("");
  const [status, setStatus] = useState("");

  const load = useCallback(async () => {
    setLoading(true);
    const answer = await loadVersions(documentId);
    setVersions(answer ?? []);
    setListed(answer !== null);
    setLoading(false);
  }, [documentId, loadVersions]);

  useEffect(() => {
    if (!open) return;
    setError("");
    setStatus("");
    setVersions([]);
    setListed(false);
    void load();
  }, [open, load]);

  if (!open) return null;

  const save = async () => {
    setRunning("save");
    setError("");
    try {
      const saved = await snapshotNote(documentId, "manual");
      setStatus(saved ? "Version saved." : "This note is already saved exactly as it is.");
      await load();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setRunning(null);
    }
  };

  const restore = async (version: DocumentVersionSummary) => {
    if (
      !window.confirm(
        `Restore the version from ${formatVersionTime(version.created_at)}? The current state is saved first.`,
      )
    )
      return;
    setRunning(version.id);
    setError("");
    const restored = await restoreVersion(version.id);
    setStatus(restored ? "Version restored." : "That version could not be restored.");
    await load();
    setRunning(null);
  };

  const remove = async (version: DocumentVersionSummary) => {
    if (!window.confirm("Delete this version permanently?")) return;
    setRunning(version.id);
    await deleteVersion(version.id);
    await load();
    setRunning(null);
  };

  return (
    <SidePanel
      title="History"
      icon={<History className="h-4 w-4 text-electric-blue" aria-hidden />}
      count={versions.length}
      closeLabel="Close history"
      onClose={onClose}
    >
      <div className="mb-3 flex items-center gap-3">
        <Button
          look="primary"
          disabled={running === "save"}
          onClick={() => void save()}
          className="flex items-center gap-1.5 disabled:opacity-60"
        >
          {running === "save" ? (
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
          ) : (
            <Save className="h-4 w-4" aria-hidden />
          )}
          Save version
        </Button>
        <span className="text-xs text-muted-foreground">Autosaved while you edit</span>
      </div>
      {error ? (
        <p
          role="alert"
          className="mb-3 rounded-md border border-destructive/40 bg-destructive/10 p-2 text-sm text-destructive"
        >
          {error}
        </p>
      ) : status ? (
        <p role="status" className="mb-3 text-sm text-emerald">
          {status}
        </p>
      ) : null}
      {loading && versions.length === 0 ? (
        <div className="flex justify-center py-6">
          <Loader2 className="h-5 w-5 animate-spin text-muted-foreground" aria-label="Loading versions" />
        </div>
      ) : versions.length === 0 ? (
        listed ? (
          <p className="text-sm text-muted-foreground">
            No versions yet. Save one before a big edit, or wait for the first autosave.
          </p>
        ) : null
      ) : (
        <ul className="flex flex-col gap-2">
          {versions.map((version, index) => (
            <li
              key={version.id}
              data-version={version.id}
              className={cn(
                "rounded-lg border bg-white/[0.03] p-3",
                index === 0 ? "border-electric-blue/50" : "border-white/10",
              )}
            >
              <div className="flex items-center gap-2">
                <span className="text-sm font-medium">{formatVersionTime(version.created_at)}</span>
                <span className="rounded bg-white/10 px-1.5 py-0.5 text-[10px] uppercase tracking-wide text-muted-foreground">
                  {version.reason}
                </span>
              </div>
              <p dir="auto" className="mt-1 line-clamp-2 text-xs text-muted-foreground">
                {version.preview === "" ? "No text in this version." : version.preview}
              </p>
              <p className="mt-1 text-xs text-muted-foreground">
                {`${version.block_count} block${version.block_count === 1 ? "" : "s"} · ${version.char_count.toLocaleString()} chars`}
              </p>
              <div className="mt-2 flex gap-2">
                <button
                  type="button"
                  title="Restore this version"
                  disabled={running !== null}
                  onClick={() => void restore(version)}
                  className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-electric-blue hover:bg-electric-blue/10 disabled:opacity-50"
                >
                  {running === version.id ? (
                    <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />
                  ) : (
                    <RotateCcw className="h-3.5 w-3.5" aria-hidden />
                  )}
                  Restore
                </button>
                <IconButton
                  label="Delete this version"
                  disabled={running !== null}
                  onClick={() => void remove(version)}
                  className="rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-destructive/10 hover:text-destructive disabled:opacity-50"
                >
                  <Trash2 className="h-3.5 w-3.5" aria-hidden />
                </IconButton>
              </div>
            </li>
          ))}
        </ul>
      )}
    </SidePanel>
  );
}
