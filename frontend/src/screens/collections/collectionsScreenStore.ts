// The collections screen's state and what a person does there, in one store
// for each visit of the screen: the collections, the chosen one's items, the
// search, filters, sort and view type over them, the named views kept in
// local storage, and the dialogs. Each choice of a collection loads its items
// afresh (choosing the shown one again too); only the answer to the latest
// choice is shown.
import { createStore, type StoreApi } from "zustand";
import { collectionClient } from "../../backend/clients/collectionClient";
import type { Collection, CollectionItem } from "../../backend/records";
import { nextSort, type ItemSort, type ViewFilter, type ViewType } from "./collectionView";
import { loadSavedViews, newSavedView, storeSavedViews, viewSettings, type SavedCollectionView } from "./savedViews";

const collectionCalls = collectionClient();

export interface CollectionsScreenState {
  collections: Collection[];
  selectedId: string | null;
  items: CollectionItem[];
  search: string;
  filters: ViewFilter[];
  sort: ItemSort | null;
  viewType: ViewType;
  activeView: SavedCollectionView | null;
  savedViews: SavedCollectionView[];
  creating: boolean;
  newName: string;
  adding: boolean;
  /** The new item's values by property name. */
  inputs: Record<string, string>;
  viewsOpen: boolean;
  filtersOpen: boolean;
}

export interface CollectionsScreenActions {
  /** Reads the collections and chooses the first; the returned function drops a late answer. */
  load(): () => void;
  select(id: string | null): void;
  setSearch(search: string): void;
  setFilters(filters: ViewFilter[]): void;
  toggleFilters(): void;
  /** Sorts by the property, or turns that sort round or off (nextSort). */
  sortBy(key: string): void;
  setViewType(viewType: ViewType): void;
  setCreating(open: boolean): void;
  setNewName(name: string): void;
  create(): Promise<void>;
  removeCollection(collection: Collection): Promise<void>;
  openAdd(): void;
  setAdding(open: boolean): void;
  setInput(name: string, value: string): void;
  addItem(): Promise<void>;
  removeItem(item: CollectionItem): Promise<void>;
  setViewsOpen(open: boolean): void;
  /** Keeps the views in local storage and on screen. */
  writeViews(views: SavedCollectionView[]): void;
  saveView(): void;
  applyView(view: SavedCollectionView): void;
}

export type CollectionsScreenStore = CollectionsScreenState & CollectionsScreenActions;

export function createCollectionsScreenStore(): StoreApi<CollectionsScreenStore> {
  return createStore<CollectionsScreenStore>()((set, get) => {
    // Counts the choices, so an answer knows whether its choice still stands.
    let selection = 0;

    const select = (id: string | null) => {
      const serial = ++selection;
      set({ selectedId: id, search: "", filters: [], sort: null, activeView: null, items: [] });
      if (id === null) return;
      collectionCalls
        .listItems(id)
        .then((list) => {
          if (selection === serial) set({ items: list });
        })
        .catch((failure) => console.error("Failed to load collection items:", failure));
    };

    const writeViews = (views: SavedCollectionView[]) => {
      set({ savedViews: views });
      storeSavedViews(views);
    };

    return {
      collections: [],
      selectedId: null,
      items: [],
      search: "",
      filters: [],
      sort: null,
      viewType: "gallery",
      activeView: null,
      savedViews: loadSavedViews(),
      creating: false,
      newName: "",
      adding: false,
      inputs: {},
      viewsOpen: false,
      filtersOpen: false,

      load() {
        let live = true;
        collectionCalls
          .list()
          .then((list) => {
            if (!live) return;
            set({ collections: list });
            if (list.length > 0) select(list[0]!.id);
          })
          .catch((failure) => console.error("Failed to load collections:", failure));
        return () => {
          live = false;
          selection += 1;
        };
      },
      select,
      setSearch: (search) => set({ search }),
      setFilters: (filters) => set({ filters }),
      toggleFilters: () => set((screen) => ({ filtersOpen: !screen.filtersOpen })),
      sortBy: (key) => set((screen) => ({ sort: nextSort(screen.sort, key) })),
      setViewType: (viewType) => set({ viewType }),
      setCreating: (creating) => set({ creating }),
      setNewName: (newName) => set({ newName }),

      async create() {
        const name = get().newName.trim();
        if (name === "") return;
        try {
          const collection = await collectionCalls.create(name, null);
          set((screen) => ({ collections: [...screen.collections, collection] }));
          select(collection.id);
          set({ newName: "", creating: false });
        } catch (failure) {
          console.error("Failed to create collection:", failure);
        }
      },

      async removeCollection(collection) {
        if (!window.confirm("Delete this collection?")) return;
        try {
          await collectionCalls.delete(collection.id);
          const rest = get().collections.filter((entry) => entry.id !== collection.id);
          set({ collections: rest });
          if (collection.id === get().selectedId) select(rest[0]?.id ?? null);
        } catch (failure) {
          console.error("Failed to delete collection:", failure);
        }
      },

      openAdd: () => set({ inputs: {}, adding: true }),
      setAdding: (adding) => set({ adding }),
      setInput: (name, value) => set((screen) => ({ inputs: { ...screen.inputs, [name]: value } })),

      async addItem() {
        const { selectedId, collections, inputs } = get();
        const selected = collections.find((collection) => collection.id === selectedId);
        if (!selected) return;
        try {
          const item = await collectionCalls.createItem(selected.id, { ...inputs });
          set((screen) => ({ items: [...screen.items, item], inputs: {}, adding: false }));
        } catch (failure) {
          console.error("Failed to create item:", failure);
        }
      },

      async removeItem(item) {
        if (!window.confirm("Delete this item?")) return;
        try {
          await collectionCalls.deleteItem(item.id);
          set((screen) => ({ items: screen.items.filter((entry) => entry.id !== item.id) }));
        } catch (failure) {
          console.error("Failed to delete item:", failure);
        }
      },

      setViewsOpen: (viewsOpen) => set({ viewsOpen }),
      writeViews,

      saveView() {
        const { selectedId, collections, savedViews, viewType, sort, filters } = get();
        if (!collections.some((collection) => collection.id === selectedId)) return;
        const name = window.prompt("Enter view name:");
        if (!name) return;
        writeViews([...savedViews, newSavedView(name, viewType, sort, filters, Date.now())]);
      },

      applyView(view) {
        const settings = viewSettings(view);
        set({
          activeView: view,
          viewType: settings.type,
          sort: settings.sort,
          filters: settings.filters,
          viewsOpen: false,
        });
      },
    };
  });
}
