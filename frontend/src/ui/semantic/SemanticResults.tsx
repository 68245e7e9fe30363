// The notes closest in meaning to what was typed, each with its best passage.
import { Loader2 } from "lucide-react";
import type { SemanticHit } from "../../backend/records";
import { percentText, pluralText } from "./semanticText";

interface Props {
  hits: readonly SemanticHit[];
  error: string | null;
  searching: boolean;
  query: string;
  onOpen(id: string): void;
}

export function SemanticResults({ hits, error, searching, query, onOpen }: Props) {
  const shown = query.trim();
  if (error) {
    return (
      <div role="alert" className="rounded-lg border border-destructive/40 bg-destructive/10 p-4">
        <p className="font-medium text-destructive">Search by meaning could not run</p>
        <p className="mt-1 text-sm">{error}</p>
      </div>
    );
  }
  if (searching && hits.length === 0) {
    return (
      <p className="flex items-center gap-2 text-muted-foreground">
        <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Reading your notes for the meaning of “{shown}”…
      </p>
    );
  }
  if (hits.length === 0) {
    return (
      <div className="rounded-lg border border-dashed p-6 text-center">
        <p className="font-medium">No note is close enough to that idea.</p>
        <p className="mt-1 text-sm text-muted-foreground">
          Try describing it in the words you would use to a colleague.
        </p>
      </div>
    );
  }
  return (
    <section aria-label="Notes by meaning">
      <h2 className="mb-3 flex items-center gap-2 text-sm text-muted-foreground">
        {pluralText(hits.length, "note")} close to “{shown}”
        {searching ? <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden /> : null}
      </h2>
      <ul className="space-y-2">
        {hits.map((hit) => (
          <li key={hit.document_id}>
            <button
              type="button"
              onClick={() => onOpen(hit.document_id)}
              className="glass-card block w-full rounded-lg border p-3 text-left transition hover:border-electric-blue/60"
            >
              <span className="flex items-center justify-between gap-2">
                <span dir="auto" className="font-medium">
                  {hit.title || "Untitled"}
                </span>
                <span
                  title="How close this passage is to what you typed"
                  className="shrink-0 rounded-full bg-electric-blue/15 px-2 text-xs text-electric-blue"
                >
                  {percentText(hit.score)}
                </span>
              </span>
              <span dir="auto" className="mt-1 line-clamp-3 text-sm text-muted-foreground">
                {hit.snippet || "No text yet."}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
