// The collections screen: small tables of the person's own, shown as a
// gallery, as cards or as a table, narrowed by a search and filters, sorted
// by a column, with named views kept in local storage.
import { Bookmark, Database, Filter, Plus, Save, Search, Trash2 } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { cn } from "../../shell/cn";
import { IconButton } from "../../shell/IconButton";
import { collectionClient } from "../../shell/clients/collectionClient";
import type { Collection, CollectionItem } from "../../shell/records";
import { primaryButton } from "../DialogFrame";
import { AddItemDialog, CreateCollectionDialog, SavedViewsDialog, VIEW_TYPES } from "./CollectionDialogs";
import { filterCountText, nextSort, visibleItems, type ItemSort, type ViewFilter, type ViewType } from "./collectionView";
import { FilterPanel } from "./FilterPanel";
import { CardView, GalleryView, TableView } from "./ItemViews";
import { loadSavedViews, newSavedView, storeSavedViews, viewSettings, type SavedCollectionView } from "./savedViews";
import { counted } from "../counted";

const collectionCalls = collectionClient();

export function CollectionsScreen() {
  const [collections, setCollections] = useState<Collection[]>([]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [items, setItems] = useState<CollectionItem[]>([]);
  const [search, setSearch] = useState("");
  const [filters, setFilters] = useState<ViewFilter[]>([]);
  const [sort, setSort] = useState<ItemSort | null>(null);
  const [viewType, setViewType] = useState<ViewType>("gallery");
  const [activeView, setActiveView] = useState<SavedCollectionView | null>(null);
  const [savedViews, setSavedViews] = useState<SavedCollectionView[]>(() => loadSavedViews());
  const [creating, setCreating] = useState(false);
  const [newName, setNewName] = useState("");
  const [adding, setAdding] = useState(false);
  const [inputs, setInputs] = useState<Record<string, string>>({});
  const [viewsOpen, setViewsOpen] = useState(false);
  const [filtersOpen, setFiltersOpen] = useState(false);

  const selected = collections.find((collection) => collection.id === selectedId) ?? null;
  const shown = useMemo(() => visibleItems(items, search, filters, sort), [items, search, filters, sort]);

  // Each selection loads the items afresh (choosing the shown collection again
  // too); only the answer to the latest one is shown.
  const selection = useRef(0);
  const select = (id: string | null) => {
    const serial = ++selection.current;
    setSelectedId(id);
    setSearch("");
    setFilters([]);
    setSort(null);
    setActiveView(null);
    setItems([]);
    if (id === null) return;
    collectionCalls.listItems(id)
      .then((list) => {
        if (selection.current === serial) setItems(list);
      })
      .catch((failure) => console.error("Failed to load collection items:", failure));
  };

  useEffect(() => {
    let live = true;
    collectionCalls.list()
      .then((list) => {
        if (!live) return;
        setCollections(list);
        if (list.length > 0) select(list[0]!.id);
      })
      .catch((failure) => console.error("Failed to load collections:", failure));
    return () => {
      live = false;
      selection.current += 1;
    };
  }, []);

  const writeViews = (views: SavedCollectionView[]) => {
    setSavedViews(views);
    storeSavedViews(views);
  };

  const create = async () => {
    const name = newName.trim();
    if (name === "") return;
    try {
      const collection = await collectionCalls.create(name, null);
      setCollections((list) => [...list, collection]);
      select(collection.id);
      setNewName("");
      setCreating(false);
    } catch (failure) {
      console.error("Failed to create collection:", failure);
    }
  };

  const removeCollection = async (collection: Collection) => {
    if (!window.confirm("Delete this collection?")) return;
    try {
      await collectionCalls.delete(collection.id);
      const rest = collections.filter((entry) => entry.id !== collection.id);
      setCollections(rest);
      if (collection.id === selectedId) select(rest[0]?.id ?? null);
    } catch (failure) {
      console.error("Failed to delete collection:", failure);
    }
  };

  const addItem = async () => {
    if (!selected) return;
    try {
      const item = await collectionCalls.createItem(selected.id, { ...inputs });
      setItems((list) => [...list, item]);
      setInputs({});
      setAdding(false);
    } catch (failure) {
      console.error("Failed to create item:", failure);
    }
  };

  const removeItem = async (item: CollectionItem) => {
    if (!window.confirm("Delete this item?")) return;
    try {
      await collectionCalls.deleteItem(item.id);
      setItems((list) => list.filter((entry) => entry.id !== item.id));
    } catch (failure) {
      console.error("Failed to delete item:", failure);
    }
  };

  const saveView = () => {
    if (!selected) return;
    const name = window.prompt("Enter view name:");
    if (!name) return;
    writeViews([...savedViews, newSavedView(name, viewType, sort, filters, Date.now())]);
  };

  const applyView = (view: SavedCollectionView) => {
    const settings = viewSettings(view);
    setActiveView(view);
    setViewType(settings.type);
    setSort(settings.sort);
    setFilters(settings.filters);
    setViewsOpen(false);
  };

  const openAdd = () => {
    setInputs({});
    setAdding(true);
  };

  const viewProps = selected ? { collection: selected, items: shown, onAdd: openAdd, onDelete: (item: CollectionItem) => void removeItem(item) } : null;

  return (
    <div className="flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-center gap-3 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">Collections</h1>
          <p className="text-sm text-muted-foreground" data-counts>
            {counted(collections.length, "collection")} · {counted(shown.length, "item")}
          </p>
        </div>
        {activeView ? (
          <span className="rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">{activeView.name}</span>
        ) : null}
        <button type="button" onClick={() => setViewsOpen(true)} className="flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-muted-foreground hover:bg-white/10 hover:text-foreground">
          <Bookmark className="h-4 w-4" aria-hidden />
          Manage Views
        </button>
        <button type="button" onClick={saveView} className="flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-muted-foreground hover:bg-white/10 hover:text-foreground">
          <Save className="h-4 w-4" aria-hidden />
          Save Current View
        </button>
        <div role="group" aria-label="View type" className="flex rounded-md border border-white/10 p-0.5">
          {VIEW_TYPES.map(({ type, label, icon: Icon }) => (
            <IconButton key={type} label={label} look="toolbar" pressed={viewType === type} onClick={() => setViewType(type)}>
              <Icon className="h-4 w-4" aria-hidden />
            </IconButton>
          ))}
        </div>
        <button type="button" onClick={() => setCreating(true)} className={cn(primaryButton, "flex items-center gap-1.5")}>
          <Plus className="h-4 w-4" aria-hidden />
          New Collection
        </button>
      </header>
      <div className="flex min-h-0 flex-1">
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
                    collection.id === selectedId ? "bg-electric-blue/15 text-foreground" : "text-muted-foreground hover:bg-white/5 hover:text-foreground",
                  )}
                >
                  <Database className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate">{collection.name}</span>
                    <span className="block text-xs text-muted-foreground">{collection.properties.length} fields</span>
                  </span>
                </div>
                <IconButton label={`Delete ${collection.name}`} look="danger" className="absolute right-1 top-2 opacity-0 group-hover:opacity-100 focus:opacity-100" onClick={() => void removeCollection(collection)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </IconButton>
              </li>
            ))}
          </ul>
        </nav>
        <div className="flex min-w-0 flex-1 flex-col overflow-hidden">
          {selected && viewProps ? (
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
                  <IconButton label="Filters" look="toolbar" pressed={filtersOpen || filters.length > 0} onClick={() => setFiltersOpen((open) => !open)}>
                    <Filter className="h-4 w-4" aria-hidden />
                  </IconButton>
                  {filters.length > 0 ? (
                    <span className="rounded-full bg-electric-blue/15 px-2 py-0.5 text-xs text-electric-blue">{filterCountText(filters.length)}</span>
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
                {viewType === "list" ? <TableView {...viewProps} sort={sort} onSort={(key) => setSort((current) => nextSort(current, key))} /> : null}
              </div>
            </>
          ) : (
            <div className="flex flex-1 flex-col items-center justify-center gap-2 text-center">
              <Database className="h-12 w-12 text-muted-foreground" aria-hidden />
              <h2 className="text-xl font-semibold">Select a collection</h2>
              <p className="text-sm text-muted-foreground">Choose a collection from the sidebar</p>
              <button type="button" onClick={() => setCreating(true)} className={cn(primaryButton, "mt-2")}>
                Create Collection
              </button>
            </div>
          )}
        </div>
      </div>
      {creating ? <CreateCollectionDialog name={newName} onName={setNewName} onCreate={() => void create()} onCancel={() => setCreating(false)} /> : null}
      {adding && selected ? (
        <AddItemDialog
          collection={selected}
          inputs={inputs}
          onInput={(name, value) => setInputs((map) => ({ ...map, [name]: value }))}
          onAdd={() => void addItem()}
          onCancel={() => setAdding(false)}
        />
      ) : null}
      {viewsOpen ? (
        <SavedViewsDialog
          views={savedViews}
          onApply={applyView}
          onDelete={(view) => writeViews(savedViews.filter((entry) => entry.id !== view.id))}
          onClose={() => setViewsOpen(false)}
        />
      ) : null}
    </div>
  );
}
