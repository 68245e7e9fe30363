// The collections screen's hook: a store of its own for the visit
// (collectionsScreenStore.ts) and what the screen shows from it.
import { useEffect, useMemo, useState } from "react";
import { useStore } from "zustand";
import type { CollectionItem } from "../../backend/records";
import { visibleItems } from "./collectionView";
import { createCollectionsScreenStore } from "./collectionsScreenStore";

export type CollectionsScreenState = ReturnType<typeof useCollectionsScreen>;

export function useCollectionsScreen() {
  const [store] = useState(createCollectionsScreenStore);
  const screen = useStore(store);
  const { collections, selectedId, items, search, filters, sort, openAdd, removeItem } = screen;

  useEffect(() => store.getState().load(), [store]);

  const selected = collections.find((collection) => collection.id === selectedId) ?? null;
  const shown = useMemo(() => visibleItems(items, search, filters, sort), [items, search, filters, sort]);
  const viewProps = selected
    ? { collection: selected, items: shown, onAdd: openAdd, onDelete: (item: CollectionItem) => void removeItem(item) }
    : null;

  return { ...screen, selected, shown, viewProps };
}
