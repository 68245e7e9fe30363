import { describe, expect, it } from "vitest";
import type { CollectionItem, JsonValue } from "../../backend/records";
import {
  coverImageOf,
  filterCountText,
  formatItemValue,
  nextSort,
  visibleItems,
  type ViewFilter,
} from "./collectionView";

const item = (id: string, values: JsonValue): CollectionItem => ({
  id,
  collection_id: "c",
  values,
  created_at: "",
  updated_at: "",
});

const items = [
  item("a", { Title: "Dune", Status: "Done", Notes: "-" }),
  item("b", { Title: "anathem", Status: "In progress", Notes: "long" }),
  item("c", { Title: "Cryptonomicon", Status: "Not started", Date: "2025-01-02" }),
  item("d", { Title: "Blindsight", Status: "done", Rating: 7 }),
];
const ids = (list: CollectionItem[]) => list.map((entry) => entry.id);

describe("visibleItems", () => {
  it.each<[string, string, ViewFilter[], string[]]>([
    ["nothing narrows", "", [], ["a", "b", "c", "d"]],
    ["search in any value, ignoring case", "PROGRESS", [], ["b"]],
    ["search in a number's text", "7", [], ["d"]],
    ["contains", "", [{ propertyId: "Title", operator: "contains", value: "AN" }], ["b"]],
    [
      "contains with no value keeps all",
      "",
      [{ propertyId: "Title", operator: "contains", value: "" }],
      ["a", "b", "c", "d"],
    ],
    ["equals ignores case", "", [{ propertyId: "Status", operator: "equals", value: "done" }], ["a", "d"]],
    [
      "empty keeps missing and a lone dash",
      "",
      [{ propertyId: "Notes", operator: "empty", value: "x" }],
      ["a", "c", "d"],
    ],
    ["an unknown property is empty", "", [{ propertyId: "Nope", operator: "contains", value: "x" }], []],
    [
      "filters and search together",
      "o",
      [
        { propertyId: "Status", operator: "equals", value: "done" },
        { propertyId: "Title", operator: "contains", value: "d" },
      ],
      ["a", "d"],
    ],
  ])("%s", (_, search, filters, expected) => {
    expect(ids(visibleItems(items, search, filters, null))).toEqual(expected);
  });

  it("sorts by a column as text with the locale's order, either way; missing values first", () => {
    expect(ids(visibleItems(items, "", [], { key: "Title", direction: "asc" }))).toEqual(["b", "d", "c", "a"]);
    expect(ids(visibleItems(items, "", [], { key: "Title", direction: "desc" }))).toEqual(["a", "c", "d", "b"]);
    expect(ids(visibleItems(items, "", [], { key: "Date", direction: "asc" }))).toEqual(["a", "b", "d", "c"]);
  });

  it("keeps the items it was given in their order", () => {
    const held = [...items];
    visibleItems(held, "", [], { key: "Title", direction: "asc" });
    expect(ids(held)).toEqual(["a", "b", "c", "d"]);
  });
});

describe("a column heading's clicks", () => {
  it("go ascending, descending, then unsorted; another column starts ascending", () => {
    const first = nextSort(null, "Title");
    const second = nextSort(first, "Title");
    expect([first, second, nextSort(second, "Title")]).toEqual([
      { key: "Title", direction: "asc" },
      { key: "Title", direction: "desc" },
      null,
    ]);
    expect(nextSort(second, "Status")).toEqual({ key: "Status", direction: "asc" });
  });
});

describe("formatItemValue and coverImageOf", () => {
  const shown = item("x", {
    Title: "T",
    Tags: ["a", "b"],
    Seen: true,
    Owned: false,
    Count: 0,
    Cover: "data:image/png;base64,AA",
    Empty: null,
  });
  it.each([
    ["Title", "T"],
    ["Tags", "a, b"],
    ["Seen", "Yes"],
    ["Owned", "No"],
    ["Count", "0"],
    ["Empty", "-"],
    ["Missing", "-"],
  ])("%s is written %j", (property, text) => {
    expect(formatItemValue(shown, property)).toBe(text);
  });

  it("the cover is the first value that is a picture address", () => {
    expect(coverImageOf(item("y", { Title: "hello", A: "https://a/p.png", B: "http://b" }))).toBe("https://a/p.png");
    expect(coverImageOf(shown)).toBe("data:image/png;base64,AA");
    expect(coverImageOf(item("z", { Title: "no picture", N: 3 }))).toBeNull();
    expect(coverImageOf(item("w", null))).toBeNull();
  });

  it("the filter badge takes the plural above one", () => {
    expect([filterCountText(1), filterCountText(2)]).toEqual(["1 filter", "2 filters"]);
  });
});
