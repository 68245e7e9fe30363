// The collections in the screen's side column, each to choose (a click, Enter
// or Space) or delete, and the way to a first one when there is none.
import { Database, Trash2 } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import type { CollectionsScreenState } from "./useCollectionsScreen";

export function CollectionList({ screen }: { screen: CollectionsScreenState }) {
  const { collections, selectedId, select, setCreating, removeCollection } = screen;
  return (
    <nav aria-label="Collections" className="w-60 shrink-0 overflow-auto border-r border-white/10 p-3">
      {collections.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-8 text-sm text-muted-foreground">
          <p>No collections yet</p>
          <button type="button" onClick={() => setCreating(true)} className="text-electric-blue hover:underline">
            Create one
          </button>
        </div>
      ) : null}
      <ul className="flex flex-col gap-1">
        {collections.map((collection) => (
          <li key={collection.id} className="group relative">
            <div
              role="button"
              tabIndex={0}
              aria-current={collection.id === selectedId ? "true" : undefined}
              onClick={() => select(collection.id)}
              onKeyDown={(event) => {
                if (event.key === "Enter" || event.key === " ") {
                  event.preventDefault();
                  select(collection.id);
                }
              }}
              className={cn(
                "flex cursor-pointer items-center gap-2 rounded-md px-3 py-2 pr-8 text-sm transition",
                collection.id === selectedId
                  ? "bg-electric-blue/15 text-foreground"
                  : "text-muted-foreground hover:bg-white/5 hover:text-foreground",
              )}
            >
              <Database className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
              <span className="min-w-0 flex-1">
                <span className="block truncate">{collection.name}</span>
                <span className="block text-xs text-muted-foreground">{collection.properties.length} fields</span>
              </span>
            </div>
            <IconButton
              label={`Delete ${collection.name}`}
              look="danger"
              className="absolute right-1 top-2 opacity-0 group-hover:opacity-100 focus:opacity-100"
              onClick={() => void removeCollection(collection)}
            >
              <Trash2 className="h-4 w-4" aria-hidden />
            </IconButton>
          </li>
        ))}
      </ul>
    </nav>
  );
}
