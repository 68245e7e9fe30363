// The semantic index in the search page's side column: its status, the
// embedding model, and building or clearing the index. One operation at a
// time; every control waits while one runs.
import { Loader2, Trash2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { cn } from "../../shell/cn";
import { errorText } from "../../shell/errorText";
import { IconButton } from "../../shell/IconButton";
import { semanticClient } from "../../shell/clients/semanticClient";
import { ProgressDisplay } from "../../shell/progress/ProgressDisplay";
import { useJobProgress } from "../../shell/progress/useJobProgress";
import type { SemanticIndexStatus } from "../../shell/records";
import { indexStatusText, isIndexEmpty, reindexProgress, reindexSummary } from "./semanticText";

type Busy = "build" | "save" | "clear" | null;

const semanticCalls = semanticClient();

export function SemanticIndexPanel({ onStatus }: { onStatus(status: SemanticIndexStatus): void }) {
  const [status, setStatus] = useState<SemanticIndexStatus | null>(null);
  const [savedModel, setSavedModel] = useState("");
  const [draftModel, setDraftModel] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  // A notice that reports failures (a build with failed notes) is not drawn as a success.
  const [notice, setNotice] = useState<{ text: string; failed: boolean } | null>(null);
  const [error, setError] = useState<string | null>(null);
  // Only while the reindex itself runs: its progress goes as soon as its report is in.
  const [reindexing, setReindexing] = useState(false);
  const building = reindexProgress(useJobProgress("reindex_semantic", reindexing));
  const onStatusRef = useRef(onStatus);
  onStatusRef.current = onStatus;

  const refresh = useCallback(async () => {
    try {
      const [next, settings] = await Promise.all([semanticCalls.status(), semanticCalls.getSettings()]);
      setStatus(next);
      onStatusRef.current(next);
      setSavedModel(settings.embedding_model);
      setDraftModel(settings.embedding_model);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  /** Runs one panel operation: `work` answers the notice and, optionally, an error to keep after the refresh. */
  const operate = async (kind: Exclude<Busy, null>, work: () => Promise<{ notice: string; error?: string }>) => {
    setBusy(kind);
    setNotice(null);
    setError(null);
    try {
      const done = await work();
      setNotice({ text: done.notice, failed: done.error !== undefined });
      await refresh();
      if (done.error) setError(done.error);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(null);
    }
  };

  const build = () =>
    operate("build", async () => {
      setReindexing(true);
      const report = await semanticCalls.reindex().finally(() => setReindexing(false));
      return { notice: reindexSummary(report), error: report.failures[0] };
    });

  const setModel = () => {
    if (draftModel === savedModel || busy) return;
    const name = draftModel.trim();
    void operate("save", async () => {
      await semanticCalls.setEmbeddingModel(name);
      return {
        notice: name
          ? `Embedding model set to “${name}”. Rebuild the index to use it.`
          : "Using the default embedding model. Rebuild the index to use it.",
      };
    });
  };

  const clear = () =>
    operate("clear", async () => {
      await semanticCalls.clear();
      return { notice: "Index cleared. Search by meaning is off until you rebuild." };
    });

  const empty = isIndexEmpty(status);
  const spinner = <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />;
  return (
    <section aria-labelledby="semantic-index-heading" className="glass-card space-y-2 rounded-lg border p-3">
      <h2 id="semantic-index-heading" className="text-sm font-semibold">
        Semantic index
      </h2>
      <p className="text-xs text-muted-foreground" data-testid="index-status">
        {indexStatusText(status, Date.now())}
      </p>
      <label className="block text-xs text-muted-foreground" htmlFor="embedding-model">
        Embedding model
      </label>
      <div className="flex gap-1">
        <input
          id="embedding-model"
          spellCheck={false}
          disabled={busy !== null}
          value={draftModel}
          onChange={(event) => setDraftModel(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") setModel();
          }}
          className="min-w-0 flex-1 rounded-md border bg-black/30 px-2 py-1 font-mono text-xs outline-none focus:border-electric-blue"
        />
        <button
          type="button"
          title="Save the embedding model"
          disabled={busy !== null || draftModel === savedModel}
          onClick={setModel}
          className="rounded-md border px-2 text-xs hover:bg-white/10 disabled:opacity-40"
        >
          {busy === "save" ? spinner : "Set"}
        </button>
      </div>
      <p className="text-[11px] text-muted-foreground">
        Ollama: <code className="font-mono">ollama pull nomic-embed-text</code>
      </p>
      <div className="flex items-center gap-1">
        <button
          type="button"
          disabled={busy !== null}
          onClick={() => void build()}
          className={cn(
            "flex flex-1 items-center justify-center gap-1 rounded-md px-2 py-1 text-xs disabled:opacity-50",
            empty ? "bg-gradient-primary text-white shadow-glow-blue" : "border hover:bg-white/10",
          )}
        >
          {busy === "build" ? (
            <>
              {spinner} Embedding…
            </>
          ) : empty ? (
            "Build index"
          ) : (
            "Rebuild"
          )}
        </button>
        <IconButton
          label="Clear the semantic index"
          title="Delete every stored vector"
          look="danger"
          disabled={busy !== null || empty}
          className="disabled:opacity-40"
          onClick={() => void clear()}
        >
          {busy === "clear" ? spinner : <Trash2 className="h-3.5 w-3.5" aria-hidden />}
        </IconButton>
      </div>
      {building ? <ProgressDisplay label="Indexing progress" progress={building} /> : null}
      {notice ? (
        <p className={cn("text-xs", notice.failed ? "text-amber-300" : "text-emerald")} data-testid="index-notice">
          {notice.text}
        </p>
      ) : null}
      {error ? (
        <p role="alert" className="rounded-md border border-destructive/40 bg-destructive/10 p-2 text-xs text-destructive">
          {error}
        </p>
      ) : null}
    </section>
  );
}
