import { describe, expect, it } from "vitest";
import type { Document } from "../../backend/records";
import {
  buildQueryView,
  compareViewValues,
  defaultViewColumns,
  groupViewRows,
  parseSortSpec,
  parseViewQuery,
  sortViewRows,
  splitViewTokens,
  viewFieldLabel,
  viewFieldValue,
} from "./viewQuery";

const NO_FOLDERS = new Map<string, string>();

function note(id: string, fields: Partial<Document> = {}): Document {
  return {
    id,
    title: id,
    content: "",
    folder_id: null,
    tags: [],
    created_at: "2026-01-01T00:00:00Z",
    updated_at: "2026-01-01T00:00:00Z",
    template_id: null,
    is_favorite: false,
    is_daily: false,
    deleted_at: null,
    properties: {},
    ...fields,
  } as Document;
}

describe("parseViewQuery", () => {
  it.each([
    ["sort:updated-", { text: "", sort: { field: "updated", direction: "desc" }, group: null, columns: [] }],
    [
      "report sort:title group:status show:due,owner",
      { text: "report", sort: { field: "title", direction: "asc" }, group: "status", columns: ["due", "owner"] },
    ],
    [
      "sort:prop:priority:desc",
      { text: "", sort: { field: "prop.priority", direction: "desc" }, group: null, columns: [] },
    ],
    ["sort:Title", { text: "", sort: { field: "Title", direction: "asc" }, group: null, columns: [] }],
    ["show:due,due,,owner", { text: "", sort: null, group: null, columns: ["due", "owner"] }],
    ["SORT:title+ sort: sort:- a", { text: "a", sort: { field: "title", direction: "asc" }, group: null, columns: [] }],
    ["group: group:Property:Status b", { text: "b", sort: null, group: "prop.Status", columns: [] }],
    [
      '"open sort:x" tag:work   -draft',
      { text: '"open sort:x" tag:work -draft', sort: null, group: null, columns: [] },
    ],
  ])("%s", (query, spec) => {
    expect(parseViewQuery(query)).toEqual(spec);
  });

  it("keeps quoted white space inside its token", () => {
    expect(splitViewTokens(' a  "b  c" d ')).toEqual(["a", '"b  c"', "d"]);
  });

  it.each([
    ["", null],
    ["  -  ", null],
    ["due:ASC", { field: "due", direction: "asc" }],
    ["a:b:Desc", { field: "a:b", direction: "desc" }],
    ["prop.x", { field: "prop.x", direction: "asc" }],
    ["title:up", { field: "title:up", direction: "asc" }],
  ])("sort value %j", (value, sort) => {
    expect(parseSortSpec(value)).toEqual(sort);
  });
});

describe("view fields", () => {
  const folders = new Map([["f1", "Work"]]);
  const n = note("n", {
    title: "",
    content: "  three short words ",
    folder_id: "f1",
    tags: ["a", "b"],
    is_favorite: true,
    created_at: "2026-03-04T10:00:00Z",
    properties: { status: "open", count: 3, none: null },
  });
  it.each([
    ["title", ""],
    ["tags", "a, b"],
    ["folder", "Work"],
    ["favorite", "yes"],
    ["daily", ""],
    ["created", "2026-03-04"],
    ["words", "3"],
    ["prop.status", "open"],
    ["count", "3"],
    ["prop.none", ""],
    ["missing", ""],
  ])("%s", (field, text) => {
    expect(viewFieldValue(n, field, folders)).toBe(text);
  });

  it("labels", () => {
    expect([viewFieldLabel("updated"), viewFieldLabel("prop.due"), viewFieldLabel("owner")]).toEqual([
      "Updated",
      "due",
      "Owner",
    ]);
  });

  it("default columns are the first six property names met", () => {
    const rows = [
      note("a", { properties: { p1: 1, p2: 2 } }),
      note("b", { properties: { p2: 1, p3: 1, p4: 1, p5: 1, p6: 1, p7: 1 } }),
    ];
    expect(defaultViewColumns(rows)).toEqual(["prop.p1", "prop.p2", "prop.p3", "prop.p4", "prop.p5", "prop.p6"]);
  });
});

describe("sorting and grouping", () => {
  it("numbers by value, texts naturally, dates as text", () => {
    expect(compareViewValues("9", "10", "x")).toBeLessThan(0);
    expect(compareViewValues("item 2", "Item 10", "x")).toBeLessThan(0);
    expect(compareViewValues("-1.5", "0", "x")).toBeLessThan(0);
    expect(compareViewValues("2026-01-02", "2026-01-10", "updated")).toBeLessThan(0);
  });

  it("notes without the field stay last in both directions, and the sort is stable", () => {
    const rows = [
      note("none1"),
      note("ten", { properties: { p: "10" } }),
      note("nine", { properties: { p: "9" } }),
      note("none2"),
      note("nineB", { properties: { p: "9" } }),
    ];
    const ids = (direction: "asc" | "desc") =>
      sortViewRows(rows, { field: "p", direction }, NO_FOLDERS).map((r) => r.id);
    expect(ids("asc")).toEqual(["nine", "nineB", "ten", "none1", "none2"]);
    expect(ids("desc")).toEqual(["ten", "nine", "nineB", "none1", "none2"]);
  });

  it("groups by key order with the empty group last, rows keeping their order", () => {
    const rows = [
      note("a"),
      note("b", { properties: { s: "open" } }),
      note("c", { properties: { s: "done" } }),
      note("d", { properties: { s: "open" } }),
    ];
    expect(groupViewRows(rows, "s", NO_FOLDERS).map((g) => [g.key, g.rows.map((r) => r.id)])).toEqual([
      ["done", ["c"]],
      ["open", ["b", "d"]],
      ["—", ["a"]],
    ]);
    expect(groupViewRows(rows, null, NO_FOLDERS)).toEqual([{ key: "", rows }]);
  });

  it("a view holds only the matches when given, newest update first without a sort", () => {
    const rows = [
      note("old", { updated_at: "2026-01-01T00:00:00Z" }),
      note("new", { updated_at: "2026-02-01T00:00:00Z", properties: { due: "x" } }),
      note("other", { updated_at: "2026-03-01T00:00:00Z" }),
    ];
    const spec = parseViewQuery("show:title");
    const view = buildQueryView(rows, { ...spec, columns: [] }, new Set(["old", "new"]), NO_FOLDERS);
    expect(view.total).toBe(2);
    expect(view.columns).toEqual(["prop.due"]);
    expect(view.groups[0]?.rows.map((r) => r.id)).toEqual(["new", "old"]);
  });
});
