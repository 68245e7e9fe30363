// The graph's filter panel. Every control merges its key into the filter at
// once, and the page loads the graph again.
import type { Folder, GraphFilter } from "../../backend/records";
import { MAX_HOPS, tagsFromText, withFocus } from "./graphFilter";

interface Props {
  filter: GraphFilter;
  tagsText: string;
  folders: readonly Folder[];
  focusChoices: ReadonlyArray<{ id: string; title: string }>;
  onTagsText(text: string): void;
  onChange(change: GraphFilter): void;
  onClear(): void;
}

const field = "w-full rounded-md border bg-black/40 px-2 py-1 text-sm outline-none focus:border-electric-blue";

export function GraphFilters({ filter, tagsText, folders, focusChoices, onTagsText, onChange, onClear }: Props) {
  const byName = [...folders].sort((a, b) => a.name.localeCompare(b.name));
  return (
    <section
      aria-labelledby="graph-filters-heading"
      className="glass-panel w-72 space-y-3 rounded-lg border p-3 text-sm"
    >
      <div className="flex items-center justify-between">
        <h2 id="graph-filters-heading" className="font-semibold">
          Filters
        </h2>
        <button type="button" onClick={onClear} className="text-xs text-electric-blue hover:underline">
          Clear
        </button>
      </div>
      <label className="flex items-center gap-2">
        <input
          type="checkbox"
          checked={Boolean(filter.favorites_only)}
          onChange={(e) => onChange({ favorites_only: e.target.checked })}
        />
        Favorites only
      </label>
      <label className="flex items-center gap-2">
        <input
          type="checkbox"
          checked={Boolean(filter.orphans_only)}
          onChange={(e) => onChange({ orphans_only: e.target.checked })}
        />
        Unlinked notes only
      </label>
      <label className="block space-y-1">
        <span className="text-xs text-muted-foreground">Tags (comma separated, any match)</span>
        <input
          aria-label="Filter by tags"
          placeholder="work, project"
          value={tagsText}
          onChange={(e) => {
            onTagsText(e.target.value);
            onChange({ tags: tagsFromText(e.target.value) });
          }}
          className={field}
        />
      </label>
      <label className="block space-y-1">
        <span className="text-xs text-muted-foreground">Folder (includes subfolders)</span>
        <select
          aria-label="Filter by folder"
          value={filter.folder_id ?? ""}
          onChange={(e) => onChange({ folder_id: e.target.value || null })}
          className={field}
        >
          <option value="">Everywhere</option>
          {byName.map((folder) => (
            <option key={folder.id} value={folder.id}>
              {folder.name}
            </option>
          ))}
        </select>
      </label>
      <div className="flex gap-2">
        <label className="block min-w-0 flex-1 space-y-1">
          <span className="text-xs text-muted-foreground">Focus on note</span>
          <select
            aria-label="Focus on note"
            value={filter.focus ?? ""}
            onChange={(e) => onChange(withFocus(filter, e.target.value || null))}
            className={field}
          >
            <option value="">Whole vault</option>
            {focusChoices.map((note) => (
              <option key={note.id} value={note.id}>
                {note.title || "Untitled"}
              </option>
            ))}
          </select>
        </label>
        <label className="block w-20 space-y-1">
          <span className="text-xs text-muted-foreground">Hops</span>
          <select
            aria-label="Hops"
            disabled={!filter.focus}
            value={filter.depth || 1}
            onChange={(e) => onChange({ depth: Number(e.target.value) })}
            className={field}
          >
            {Array.from({ length: MAX_HOPS }, (_, i) => i + 1).map((hops) => (
              <option key={hops} value={hops}>
                {hops}
              </option>
            ))}
          </select>
        </label>
      </div>
    </section>
  );
}
