// The chosen collection: its name and description, the search and filters
// over its items, and the items in the chosen view (gallery, cards or table).
import { Filter, Search } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import type { Collection } from "../../backend/records";
import { filterCountText } from "./collectionView";
import { FilterPanel } from "./FilterPanel";
import { CardView, GalleryView, TableView } from "./ItemViews";
import type { CollectionsScreenState } from "./useCollectionsScreen";

type ViewProps = NonNullable<CollectionsScreenState["viewProps"]>;

export function CollectionPane({
  screen,
  selected,
  viewProps,
}: {
  screen: CollectionsScreenState;
  selected: Collection;
  viewProps: ViewProps;
}) {
  const { search, setSearch, filters, setFilters, filtersOpen, toggleFilters, viewType, sort, sortBy } = screen;
  return (
    <>
      <div className="flex flex-col gap-3 px-4 pt-4">
        <div>
          <h2 className="text-xl font-semibold">{selected.name}</h2>
          {selected.description ? <p className="text-sm text-muted-foreground">{selected.description}</p> : null}
        </div>
        <div className="flex items-center gap-2">
          <label className="relative flex-1">
            <Search className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
            <input
              aria-label="Search items"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              placeholder="Search items..."
              className="w-full rounded-md border border-white/10 bg-black/40 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
            />
          </label>
          <IconButton
            label="Filters"
            look="toolbar"
            pressed={filtersOpen || filters.length > 0}
            onClick={toggleFilters}
          >
            <Filter className="h-4 w-4" aria-hidden />
          </IconButton>
          {filters.length > 0 ? (
            <span className="rounded-full bg-electric-blue/15 px-2 py-0.5 text-xs text-electric-blue">
              {filterCountText(filters.length)}
            </span>
          ) : null}
        </div>
      </div>
      {filtersOpen && selected.properties.length > 0 ? (
        <div className="pt-3">
          <FilterPanel properties={selected.properties} filters={filters} onChange={setFilters} />
        </div>
      ) : null}
      <div className={cn("min-h-0 flex-1", viewType === "list" ? "overflow-hidden" : "overflow-auto")}>
        {viewType === "gallery" ? <GalleryView {...viewProps} /> : null}
        {viewType === "grid" ? <CardView {...viewProps} /> : null}
        {viewType === "list" ? <TableView {...viewProps} sort={sort} onSort={sortBy} /> : null}
      </div>
    </>
  );
}
