// The hits of an exact-wording search, in the back-end's order, with the
// query's words marked.
import { Star } from "lucide-react";
import type { SearchHit } from "../../backend/records";
import { counted } from "../../ui/counted";
import { HighlightedText } from "./HighlightedText";
import { formatLocalDate } from "../../text/localDates";

interface Props {
  hits: readonly SearchHit[];
  query: string;
  terms: readonly string[];
  searching: boolean;
  folderNames: ReadonlyMap<string, string>;
  onOpen(id: string): void;
}

export function HitList({ hits, query, terms, searching, folderNames, onOpen }: Props) {
  return (
    <section aria-label="Search results">
      <h2 className="mb-3 text-sm text-muted-foreground">
        {counted(hits.length, "result")} “{query.trim()}”
      </h2>
      {hits.length === 0 && !searching ? (
        <div className="rounded-lg border border-dashed p-6 text-center">
          <p className="font-medium">Nothing matches that query.</p>
          <p className="mt-1 text-sm text-muted-foreground">
            Every bare word must appear. Try removing one, or check the operators above.
          </p>
        </div>
      ) : (
        <ul className="space-y-2">
          {hits.map((hit) => {
            const folder = hit.folder_id !== null ? folderNames.get(hit.folder_id) : undefined;
            return (
              <li key={hit.id}>
                <button
                  type="button"
                  onClick={() => onOpen(hit.id)}
                  className="glass-card block w-full rounded-lg border p-3 text-left transition hover:border-electric-blue/60"
                >
                  <span className="flex items-center gap-2 font-medium">
                    <span dir="auto">
                      <HighlightedText text={hit.title || "Untitled"} terms={terms} />
                    </span>
                    {hit.is_favorite ? (
                      <Star className="h-3.5 w-3.5 shrink-0 fill-sun text-sun" aria-label="Favorite" />
                    ) : null}
                  </span>
                  <span dir="auto" className="mt-1 line-clamp-2 text-sm text-muted-foreground">
                    <HighlightedText text={hit.snippet || "No text yet."} terms={terms} />
                  </span>
                  <span className="mt-2 flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
                    {folder ? <span>{folder}</span> : null}
                    {hit.tags.slice(0, 3).map((tag) => (
                      <span key={tag} className="rounded bg-electric-violet/15 px-1.5 text-electric-blue">
                        #{tag}
                      </span>
                    ))}
                    <span>{formatLocalDate(hit.updated_at)}</span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
