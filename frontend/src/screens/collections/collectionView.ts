// What the collections screen shows of a collection's items: the search and
// the filters that narrow them, the sort of the table, how a value is written
// and which value is an item's cover picture.
import type { CollectionItem, JsonValue } from "../../backend/records";

export type ViewType = "gallery" | "grid" | "list";
export type FilterOperator = "contains" | "equals" | "empty";

export interface ViewFilter {
  propertyId: string;
  operator: FilterOperator;
  value: string;
}

export interface ItemSort {
  key: string;
  direction: "asc" | "desc";
}

type Values = { [key: string]: JsonValue };

export function itemValues(item: CollectionItem): Values {
  const values = item.values;
  return values !== null && typeof values === "object" && !Array.isArray(values) ? values : {};
}

/** A value as text for searching, filtering and sorting; missing or null is the empty text. */
export function valueText(value: JsonValue | undefined): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return JSON.stringify(value);
}

function keeps(item: CollectionItem, filter: ViewFilter): boolean {
  const value = valueText(itemValues(item)[filter.propertyId]);
  switch (filter.operator) {
    case "contains":
      return value.toLowerCase().includes(filter.value.toLowerCase());
    case "equals":
      return value.toLowerCase() === filter.value.toLowerCase();
    case "empty":
      return value === "" || value === "-";
  }
}

/** The items the screen shows, in the order held unless sorted. */
export function visibleItems(
  items: readonly CollectionItem[],
  search: string,
  filters: readonly ViewFilter[],
  sort: ItemSort | null,
): CollectionItem[] {
  const needle = search.toLowerCase();
  let shown = items.filter(
    (item) =>
      needle === "" || Object.values(itemValues(item)).some((value) => valueText(value).toLowerCase().includes(needle)),
  );
  for (const filter of filters) shown = shown.filter((item) => keeps(item, filter));
  if (sort) {
    const sign = sort.direction === "desc" ? -1 : 1;
    shown = shown
      .map((item) => ({ item, key: valueText(itemValues(item)[sort.key]) }))
      .sort((a, b) => sign * a.key.localeCompare(b.key))
      .map(({ item }) => item);
  }
  return shown;
}

/** A value as a cell shows it: "-" for none, lists joined, booleans as Yes or No. */
export function formatItemValue(item: CollectionItem, property: string): string {
  const value = itemValues(item)[property];
  if (value === undefined || value === null) return "-";
  if (Array.isArray(value)) return value.map((element) => valueText(element)).join(", ");
  if (typeof value === "boolean") return value ? "Yes" : "No";
  return valueText(value);
}

/** The first value that is a picture address, in the order the values came. */
export function coverImageOf(item: CollectionItem): string | null {
  for (const value of Object.values(itemValues(item))) {
    if (typeof value === "string" && (value.startsWith("http") || value.startsWith("data:"))) return value;
  }
  return null;
}

/** A click on a column heading: ascending, then descending, then unsorted. */
export function nextSort(current: ItemSort | null, key: string): ItemSort | null {
  if (!current || current.key !== key) return { key, direction: "asc" };
  return current.direction === "asc" ? { key, direction: "desc" } : null;
}

export function filterCountText(count: number): string {
  return `${count} ${count > 1 ? "filters" : "filter"}`;
}
