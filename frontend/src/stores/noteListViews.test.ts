import { describe, expect, it } from "vitest";
import type { Document } from "../backend/records";
import { note } from "../testKit/testRecords";
import { newestFirst, noteListViews, prepareNoteListViews, recentNotes } from "./noteListViews";

const doc = (id: string, updated_at: string, fields: Partial<Document> = {}) =>
  ({ id, title: id, updated_at, folder_id: null, is_favorite: false, ...fields }) as Document;
const ids = (list: readonly { id: string }[]) => list.map((entry) => entry.id);

describe("newestFirst", () => {
  const at = (id: string, updated_at: string) => note(id, { updated_at });
  it.each([
    [
      "already in order",
      [at("x", "2026-01-03T00:00:00Z"), at("y", "2026-01-03T00:00:00Z"), at("z", "2026-01-01T00:00:00Z"), at("w", "")],
      ["x", "y", "z", "w"],
    ],
    [
      "out of order",
      [at("w", ""), at("z", "2026-01-01T00:00:00Z"), at("x", "2026-01-03T00:00:00Z"), at("y", "2026-01-03T00:00:00Z")],
      ["x", "y", "z", "w"],
    ],
    ["unreadable times among others", [at("u", "soon"), at("z", "2026-01-01T00:00:00Z"), at("w", "")], ["z", "u", "w"]],
  ])("%s: equal and unreadable times keep the list's order", (_, list, expected) => {
    expect(ids(newestFirst(list))).toEqual(expected);
    expect(newestFirst(list)).not.toBe(list);
  });
});

describe("the sidebar's views", () => {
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
    expect(noteListViews(docs).favorites.map((d) => d.id)).toEqual(["a", "c"]);
  });

  it("recent is the five latest, newest first", () => {
    expect(recentNotes(docs).map((d) => d.id)).toEqual(["b", "f", "d", "g", "a"]);
    expect(noteListViews(docs).recent).toEqual(recentNotes(docs));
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
    const byFolder = noteListViews(docs).byFolder;
    expect(byFolder.get("f")?.map((d) => d.id)).toEqual(["a", "d"]);
    expect(byFolder.get("g")?.map((d) => d.id)).toEqual(["g"]);
    expect(byFolder.get("none")).toBeUndefined();
  });
});

describe("the views of a long list", () => {
  // Long enough for the sort's merged runs and for many slices; times repeat, some out of order, some unreadable.
  const long = Array.from({ length: 20000 }, (_, i) =>
    doc(`n${i}`, i % 97 === 0 ? "soon" : `2026-01-${String(1 + ((i * 7919) % 28)).padStart(2, "0")}T00:00:00Z`, {
      title: i % 13 === 0 ? "" : `Note ${i} ÄB`,
      is_favorite: i % 11 === 0,
      folder_id: i % 3 === 0 ? null : `f${i % 4}`,
    }),
  );
  const byTime = (list: readonly Document[]) =>
    list
      .map((entry, at) => ({ entry, at, time: Date.parse(entry.updated_at) || 0 }))
      .sort((a, b) => b.time - a.time || a.at - b.at)
      .map(({ entry }) => entry);

  it("prepared a slice at a time, they are what a stable sort and one pass give", async () => {
    const list = [...long];
    await prepareNoteListViews(list);
    const views = noteListViews(list);
    expect(ids(views.newestFirst)).toEqual(ids(byTime(list)));
    expect(views.lowerTitles).toEqual(views.newestFirst.map((entry) => (entry.title || "Untitled").toLowerCase()));
    expect(ids(views.favorites)).toEqual(ids(list.filter((entry) => entry.is_favorite)));
    expect(views.recent).toEqual(recentNotes(list));
    expect(ids(views.byFolder.get("f1") ?? [])).toEqual(ids(list.filter((entry) => entry.folder_id === "f1")));
    expect(noteListViews([...list])).toEqual(views);
  });

  it("asked for twice at once, as the sidebar and a screen ask for one shared answer, they are worked out once", async () => {
    // Every read of a note's time or title, the fields the views are worked out from.
    let reads = 0;
    const counted = () =>
      long.map((entry) => {
        const copy = { ...entry };
        Object.defineProperty(copy, "updated_at", { get: () => (reads++, entry.updated_at) });
        Object.defineProperty(copy, "title", { get: () => (reads++, entry.title) });
        return copy;
      });
    const once = counted();
    await prepareNoteListViews(once);
    const readsOnce = reads;
    reads = 0;
    const twice = counted();
    await Promise.all([prepareNoteListViews(twice), prepareNoteListViews(twice)]);
    expect(reads).toBe(readsOnce);
    expect(noteListViews(twice)).toEqual(noteListViews(once));
  });
});
