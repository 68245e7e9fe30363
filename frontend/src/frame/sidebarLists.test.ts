import { describe, expect, it } from "vitest";
import type { Document } from "../backend/records";
import { favoriteNotes, isActivePath, notesByFolder, recentNotes } from "./sidebarLists";
import { shortcutFor } from "./shortcuts";

const doc = (id: string, updated_at: string, fields: Partial<Document> = {}) =>
  ({ id, title: id, updated_at, folder_id: null, is_favorite: false, ...fields }) as Document;

describe("isActivePath", () => {
  it.each([
    ["/documents", "/documents", true],
    ["/documents/abc", "/documents", true],
    ["/documents-old", "/documents", false],
    ["/library", "/documents", false],
    ["/", "/dashboard", false],
    ["/profiles", "/profiles", true],
  ])("%s under %s → %s", (pathname, path, expected) => {
    expect(isActivePath(pathname, path)).toBe(expected);
  });
});

describe("sidebar lists", () => {
  const docs = [
    doc("a", "2026-01-03T00:00:00Z", { is_favorite: true, folder_id: "f" }),
    doc("b", "2026-01-07T00:00:00Z"),
    doc("c", "2026-01-01T00:00:00Z", { is_favorite: true }),
    doc("d", "2026-01-05T00:00:00Z", { folder_id: "f" }),
    doc("e", "2026-01-02T00:00:00Z"),
    doc("f", "2026-01-06T00:00:00Z"),
    doc("g", "2026-01-04T00:00:00Z", { folder_id: "g" }),
  ];

  it("favourites keep the list's order", () => {
    expect(favoriteNotes(docs).map((d) => d.id)).toEqual(["a", "c"]);
  });

  it("recent is the five latest, newest first", () => {
    expect(recentNotes(docs).map((d) => d.id)).toEqual(["b", "f", "d", "g", "a"]);
    expect(recentNotes(docs.slice(0, 2)).map((d) => d.id)).toEqual(["b", "a"]);
  });

  it("recent keeps the list's order among equal times, as a sort would", () => {
    const same = [
      doc("x", "2026-01-01T00:00:00Z"),
      doc("y", "2026-01-02T00:00:00Z"),
      doc("z", "2026-01-01T00:00:00Z"),
      doc("w", "2026-01-01T00:00:00Z"),
    ];
    expect(recentNotes(same, 3).map((d) => d.id)).toEqual(["y", "x", "z"]);
    expect(recentNotes([])).toEqual([]);
  });

  it("recent over many notes is the sorted list's head", () => {
    const many = Array.from({ length: 500 }, (_, i) =>
      doc(`n${i}`, `2026-01-${String(1 + ((i * 37) % 28)).padStart(2, "0")}T00:00:00Z`),
    );
    const sorted = [...many].sort((a, b) => (a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0));
    expect(recentNotes(many, 7)).toEqual(sorted.slice(0, 7));
  });

  it("a folder holds the notes that point at it", () => {
    const byFolder = notesByFolder(docs);
    expect(byFolder.get("f")?.map((d) => d.id)).toEqual(["a", "d"]);
    expect(byFolder.get("g")?.map((d) => d.id)).toEqual(["g"]);
    expect(byFolder.get("none")).toBeUndefined();
  });
});

describe("shortcutFor", () => {
  const press = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) => ({
    key,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    ...mods,
  });
  it.each([
    [press("k", { ctrlKey: true }), "palette"],
    [press("k", { metaKey: true }), "palette"],
    [press("K", { ctrlKey: true, shiftKey: true }), null],
    [press("k"), null],
    [press("\\", { ctrlKey: true }), "sidebar"],
    [press("\\", { metaKey: true }), "sidebar"],
    [press("N", { ctrlKey: true, shiftKey: true }), "capture"],
    [press("n", { metaKey: true, shiftKey: true }), "capture"],
    [press("n", { ctrlKey: true }), null],
    [press("Escape"), "escape"],
    [press("Escape", { ctrlKey: true }), "escape"],
  ])("%j → %s", (event, expected) => {
    expect(shortcutFor(event)).toBe(expected);
  });
});
