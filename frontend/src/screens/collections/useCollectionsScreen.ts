// The collections screen's state: the collections, the chosen one's items,
// the search, filters, sort and view type over them, the named views kept in
// local storage, and the dialogs. Each selection loads the items afresh; only
// the answer to the latest one is shown.
import { useEffect, useMemo, useRef, useState } from "react";
import { collectionClient } from "../../backend/clients/collectionClient";
import type { Collection, CollectionItem } from "../../backend/records";
import { visibleItems, type ItemSort, type ViewFilter, type ViewType } from "./collectionView";
import { loadSavedViews, newSavedView, storeSavedViews, viewSettings, type SavedCollectionView } from "./savedViews";

const collectionCalls = collectionClient();

export type CollectionsScreenState = ReturnType<typeof useCollectionsScreen>;

export function useCollectionsScreen() {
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

  return {
    collections, selectedId, selected, items, shown, search, setSearch, filters, setFilters, sort, setSort, viewType, setViewType,
    activeView, savedViews, creating, setCreating, newName, setNewName, adding, setAdding, inputs, setInputs, viewsOpen, setViewsOpen,
    filtersOpen, setFiltersOpen, select, writeViews, create, removeCollection, addItem, saveView, applyView, viewProps,
  };
}
