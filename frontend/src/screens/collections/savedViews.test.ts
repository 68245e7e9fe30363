import { describe, expect, it, vi } from "vitest";
import { unreadableKey } from "../../webView/storedRecords";
import {
  loadSavedViews,
  newSavedView,
  parseSavedViews,
  SAVED_VIEWS_KEY,
  storeSavedViews,
  viewSettings,
} from "./savedViews";

function memoryStorage(initial: Record<string, string> = {}): Storage {
  const data = new Map(Object.entries(initial));
  return {
    get length() {
      return data.size;
    },
    clear: () => data.clear(),
    getItem: (key) => data.get(key) ?? null,
    key: (index) => [...data.keys()][index] ?? null,
    removeItem: (key) => void data.delete(key),
    setItem: (key, value) => void data.set(key, value),
  };
}

describe("saved collection views", () => {
  it("a view saved with a sort reads back its direction; one without sortBy applies no sort", () => {
    const sorted = newSavedView(
      "By title",
      "list",
      { key: "Title", direction: "desc" },
      [{ propertyId: "Status", operator: "equals", value: "Done" }],
      1700000000000,
    );
    const plain = newSavedView("Cards", "grid", null, [], 1700000000001);
    const storage = memoryStorage();
    storeSavedViews([sorted, plain], storage);
    const [first, second] = loadSavedViews(storage);
    expect(first).toEqual({
      id: "view_1700000000000",
      name: "By title",
      type: "list",
      sortBy: "Title",
      sortDirection: "desc",
      filters: [{ propertyId: "Status", operator: "equals", value: "Done" }],
    });
    expect(viewSettings(first!)).toEqual({
      type: "list",
      sort: { key: "Title", direction: "desc" },
      filters: first!.filters,
    });
    expect(viewSettings(second!)).toEqual({ type: "grid", sort: null, filters: [] });
  });

  it.each([
    [
      "a sortBy without direction sorts ascending",
      `[{"id":"v","name":"n","type":"gallery","sortBy":"Date","filters":[]}]`,
      { key: "Date", direction: "asc" },
    ],
    [
      "a direction without sortBy is no sort",
      `[{"id":"v","name":"n","type":"gallery","sortDirection":"desc","filters":[]}]`,
      null,
    ],
  ])("%s", (_, text, sort) => {
    expect(viewSettings(parseSavedViews(text)[0]!).sort).toEqual(sort);
  });

  it("drops entries that are not views and filters that are not filters", () => {
    const text = JSON.stringify([
      {
        id: "v1",
        name: "ok",
        type: "grid",
        filters: [
          { propertyId: "Notes", operator: "empty" },
          { propertyId: 3, operator: "contains" },
          { propertyId: "T", operator: "like", value: "x" },
        ],
      },
      { id: "v2", name: "bad type", type: "board", filters: [] },
      { name: "no id", type: "grid" },
      "text",
      null,
    ]);
    expect(parseSavedViews(text)).toEqual([
      { id: "v1", name: "ok", type: "grid", filters: [{ propertyId: "Notes", operator: "empty", value: "" }] },
    ]);
    expect(parseSavedViews(`{"id":"v"}`)).toEqual([]);
  });

  it("unreadable text is logged and gives no views; the next save replaces it", () => {
    const storage = memoryStorage({ [SAVED_VIEWS_KEY]: "{not json" });
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(loadSavedViews(storage)).toEqual([]);
    expect(log).toHaveBeenCalledWith("Failed to load views:", expect.anything());
    log.mockRestore();
    storeSavedViews([newSavedView("Fresh", "gallery", null, [], 5)], storage);
    expect(loadSavedViews(storage).map((view) => view.name)).toEqual(["Fresh"]);
  });

  it.each([
    ["text that is not JSON", "{not json"],
    ["JSON that is not a list", `{"id":"v","name":"n","type":"grid"}`],
  ])("%s is kept under the side key before a saved view replaces it", (_, text) => {
    const storage = memoryStorage({ [SAVED_VIEWS_KEY]: text });
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(loadSavedViews(storage)).toEqual([]);
    log.mockRestore();
    storeSavedViews([newSavedView("Fresh", "gallery", null, [], 5)], storage);
    expect(storage.getItem(unreadableKey(SAVED_VIEWS_KEY))).toBe(text);
    expect(loadSavedViews(storage).map((view) => view.name)).toEqual(["Fresh"]);
    expect(storage.getItem(unreadableKey(SAVED_VIEWS_KEY))).toBe(text);
  });

  it("a readable list, empty or not, keeps nothing under the side key", () => {
    for (const text of ["[]", `[{"id":"v","name":"n","type":"grid","filters":[]}]`]) {
      const storage = memoryStorage({ [SAVED_VIEWS_KEY]: text });
      loadSavedViews(storage);
      expect(storage.getItem(unreadableKey(SAVED_VIEWS_KEY))).toBeNull();
    }
  });
});
