// The semantic index in the search page's side column: its status, the
// embedding model, and building or clearing the index. One operation at a
// time; every control waits while one runs.
import { Loader2, Trash2 } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../IconButton";
import { ProgressDisplay } from "../progress/ProgressDisplay";
import type { SemanticIndexStatus } from "../../backend/records";
import { indexStatusText, isIndexEmpty } from "./semanticText";
import { useSemanticIndex } from "./useSemanticIndex";

export function SemanticIndexPanel({ onStatus }: { onStatus(status: SemanticIndexStatus): void }) {
  const { status, savedModel, draftModel, setDraftModel, busy, notice, error, building, build, setModel, clear } =
    useSemanticIndex(onStatus);

  const empty = isIndexEmpty(status);
  const spinner = <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />;
  return (
    <section aria-labelledby="semantic-index-heading" className="glass-card space-y-2 rounded-lg border p-3">
      <h2 id="semantic-index-heading" className="text-sm font-semibold">
        Semantic index
      </h2>
      <p className="text-xs text-muted-foreground" data-testid="index-status">
        {indexStatusText(status, Date.now(), busy === "build")}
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
          {busy === "build" ? <>{spinner} Embedding…</> : empty ? "Build index" : "Rebuild"}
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
        <p
          role="alert"
          className="rounded-md border border-destructive/40 bg-destructive/10 p-2 text-xs text-destructive"
        >
          {error}
        </p>
      ) : null}
    </section>
  );
}
