// The named views of the collections screen (view type, sort and filters),
// one JSON list under "collection_views" in local storage shared by every
// collection. What is read is tested field by field: an entry that is not a
// view is dropped, and text that is not a list reads as no views. Such text is
// first kept under its side key, since the next saved view is written over it.
import { unreadableKey } from "../../webView/storedRecords";
import type { FilterOperator, ItemSort, ViewFilter, ViewType } from "./collectionView";

export const SAVED_VIEWS_KEY = "collection_views";

export interface SavedCollectionView {
  id: string;
  name: string;
  type: ViewType;
  sortBy?: string;
  sortDirection?: "asc" | "desc";
  filters: ViewFilter[];
}

const VIEW_TYPES: readonly string[] = ["gallery", "grid", "list"];
const OPERATORS: readonly string[] = ["contains", "equals", "empty"];

type Loose = Record<string, unknown>;
const isRecord = (value: unknown): value is Loose =>
  value !== null && typeof value === "object" && !Array.isArray(value);

function readFilter(value: unknown): ViewFilter | null {
  if (!isRecord(value)) return null;
  const { propertyId, operator, value: text } = value;
  if (typeof propertyId !== "string" || typeof operator !== "string" || !OPERATORS.includes(operator)) return null;
  return { propertyId, operator: operator as FilterOperator, value: typeof text === "string" ? text : "" };
}

function readView(value: unknown): SavedCollectionView | null {
  if (!isRecord(value)) return null;
  const { id, name, type, sortBy, sortDirection, filters } = value;
  if (typeof id !== "string" || typeof name !== "string" || typeof type !== "string" || !VIEW_TYPES.includes(type))
    return null;
  const view: SavedCollectionView = {
    id,
    name,
    type: type as ViewType,
    filters: Array.isArray(filters)
      ? filters.map(readFilter).filter((filter): filter is ViewFilter => filter !== null)
      : [],
  };
  if (typeof sortBy === "string") {
    view.sortBy = sortBy;
    if (sortDirection === "asc" || sortDirection === "desc") view.sortDirection = sortDirection;
  }
  return view;
}

/** The views stored in `text`, or null when it is not a list; null text is none stored. Throws when the text is not JSON. */
function readSavedViews(text: string | null): SavedCollectionView[] | null {
  if (text === null) return [];
  const parsed: unknown = JSON.parse(text);
  if (!Array.isArray(parsed)) return null;
  return parsed.map(readView).filter((view): view is SavedCollectionView => view !== null);
}

/** For tests: the views stored in `text`; null text and text that is not a list are none. Throws when the text is not JSON. */
export function parseSavedViews(text: string | null): SavedCollectionView[] {
  return readSavedViews(text) ?? [];
}

/** Copies text that is not a list of views under the side key, so the next saved view does not destroy the only copy. */
function keepUnreadable(storage: Storage, text: string): void {
  try {
    storage.setItem(unreadableKey(SAVED_VIEWS_KEY), text);
  } catch {
    // Kept nowhere: the storage is full or refused.
  }
}

export function loadSavedViews(storage: Storage | undefined = globalThis.localStorage): SavedCollectionView[] {
  let text: string | null = null;
  try {
    text = storage?.getItem(SAVED_VIEWS_KEY) ?? null;
    const views = readSavedViews(text);
    if (views === null && storage) keepUnreadable(storage, text!);
    return views ?? [];
  } catch (failure) {
    console.error("Failed to load views:", failure);
    if (text !== null && storage) keepUnreadable(storage, text);
    return [];
  }
}

export function storeSavedViews(
  views: readonly SavedCollectionView[],
  storage: Storage | undefined = globalThis.localStorage,
): void {
  try {
    storage?.setItem(SAVED_VIEWS_KEY, JSON.stringify(views));
  } catch {
    // A full or refused storage keeps the views for this visit only.
  }
}

export function newSavedView(
  name: string,
  type: ViewType,
  sort: ItemSort | null,
  filters: readonly ViewFilter[],
  now: number,
): SavedCollectionView {
  const view: SavedCollectionView = {
    id: `view_${now}`,
    name,
    type,
    filters: filters.map((filter) => ({ ...filter })),
  };
  if (sort) {
    view.sortBy = sort.key;
    view.sortDirection = sort.direction;
  }
  return view;
}

/** What applying a saved view sets: its type, its sort (ascending unless stored otherwise) and its filters. */
export function viewSettings(view: SavedCollectionView): {
  type: ViewType;
  sort: ItemSort | null;
  filters: ViewFilter[];
} {
  return {
    type: view.type,
    sort: view.sortBy !== undefined ? { key: view.sortBy, direction: view.sortDirection ?? "asc" } : null,
    filters: view.filters.map((filter) => ({ ...filter })),
  };
}
