// The saved searches of the side column: a click puts the query back into
// the query box.
import { Trash2 } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { SavedSearch } from "../../backend/records";

interface Props {
  searches: readonly SavedSearch[];
  onUse(query: string): void;
  onDelete(id: string): void;
}

export function SavedSearches({ searches, onUse, onDelete }: Props) {
  return (
    <section aria-labelledby="saved-searches-heading" className="glass-card rounded-lg border p-3">
      <h2 id="saved-searches-heading" className="mb-2 text-sm font-semibold">
        Saved searches
      </h2>
      {searches.length === 0 ? (
        <p className="text-xs text-muted-foreground">Search for something, then “Save search” to pin the query here.</p>
      ) : (
        <ul className="space-y-1">
          {searches.map((saved) => (
            <li key={saved.id} className="group flex items-start gap-1">
              <button
                type="button"
                title={saved.query}
                onClick={() => onUse(saved.query)}
                className="min-w-0 flex-1 rounded px-1.5 py-1 text-left hover:bg-white/5"
              >
                <span className="block truncate text-sm">{saved.name}</span>
                <span className="block truncate font-mono text-xs text-muted-foreground">{saved.query}</span>
              </button>
              <IconButton label="Delete saved search" look="danger" onClick={() => onDelete(saved.id)}>
                <Trash2 className="h-3.5 w-3.5" aria-hidden />
              </IconButton>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
