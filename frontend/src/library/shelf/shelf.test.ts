import { describe, expect, it } from "vitest";
import type { LibraryBook } from "../../backend/records";
import { packShelves, rowCapacity } from "./packShelves";
import {
  clothFor,
  estimatePages,
  formatLabel,
  spineBands,
  spineHash,
  spineHeight,
  spineLabels,
  spineWidth,
} from "./spineLook";

const words = (count: number) => Array.from({ length: count }, () => "word").join(" ");
const book = (id: string, chapters: string[] = [], extra: Partial<LibraryBook> = {}): LibraryBook => ({
  id,
  title: `Title ${id}`,
  author: "Author",
  file_type: "epub",
  color: "",
  chapters: chapters.map((content, order) => ({ title: `C${order}`, content, order })),
  created_at: "2026-01-01T00:00:00.000Z",
  ...extra,
});

describe("the page estimate", () => {
  it.each([
    ["no chapters", [], 1],
    ["short chapters count a page each", ["one", "", "two three"], 3],
    ["250 words to a page", [words(250), words(251)], 3],
  ])("%s", (_, chapters, pages) => {
    expect(estimatePages(book("x", chapters).chapters)).toBe(pages);
  });

  it.each([
    [1, 36],
    [100, 51],
    [1000, 62],
  ])("%i pages make a spine %i pixels wide", (pages, width) => {
    expect(spineWidth(pages)).toBe(width);
  });

  it("makes a book of 250,000 words as wide as the cap", () => {
    expect(spineWidth(estimatePages(book("x", [words(250000)]).chapters))).toBe(62);
  });
});

describe("spine looks", () => {
  it("hashes with 32-bit FNV-1a, read signed and made positive", () => {
    // FNV-1a of "a" is 0xe40c292c, of "foobar" 0xbf9cf968: both negative as signed numbers.
    expect([spineHash(""), spineHash("a"), spineHash("foobar")]).toEqual([
      2166136261,
      2 ** 32 - 0xe40c292c,
      2 ** 32 - 0xbf9cf968,
    ]);
  });

  it("makes two books with the same id look alike, whatever their titles", () => {
    const one = book("same", [], { title: "One" });
    const two = book("same", [], { title: "Two" });
    expect([spineHeight(one), spineBands(one), clothFor(one)]).toEqual([
      spineHeight(two),
      spineBands(two),
      clothFor(two),
    ]);
    expect([148, 164, 180, 196]).toContain(spineHeight(one));
  });

  it("maps the cover colours to their cloths and other values by hash", () => {
    expect(clothFor(book("x", [], { color: " from-red-700 to-red-900 " })).name).toBe("oxblood");
    expect(clothFor(book("x", [], { color: "from-indigo-700 to-indigo-900" })).name).toBe("slate");
    expect(clothFor(book("a", [], { color: "hotpink" })).name).toBe(
      ["oxblood", "navy", "forest", "mustard", "teal", "plum", "chestnut", "slate", "burgundy", "olive"][
        (2 ** 32 - 0xe40c292c) % 10
      ],
    );
  });

  it.each([
    ["azw", "KINDLE"],
    [" pdf ", "PDF"],
    ["", "BOOK"],
  ])("labels the format %j as %s", (type, label) => {
    expect(formatLabel(type)).toBe(label);
  });

  it("shortens the labels to the spine's height", () => {
    const long = book("x", [], { title: "A very long title that runs on and on", author: "Somebody With A Long Name" });
    expect(spineLabels(long, 148)).toEqual({ title: "A very long title…", author: "Somebody…", format: "EPUB" });
  });
});

describe("packShelves", () => {
  it.each([
    [700, 600],
    [0, 848],
    [40, 848],
    [5000, 1100],
  ])("a measured width of %i gives a row capacity of %i", (width, capacity) => {
    expect(rowCapacity(width)).toBe(capacity);
  });

  it("fills rows up to the capacity with 10 pixels between spines", () => {
    const books = Array.from({ length: 20 }, (_, n) => book(`b${n}`));
    const rows = packShelves(books, 300);
    // capacity 200: four 36-pixel spines and their gaps make 174; a fifth would make 220.
    expect(rows.map((row) => [row.slots.length, row.width])).toEqual(Array.from({ length: 5 }, () => [4, 174]));
    expect(packShelves([], 300)).toEqual([]);
  });

  it("narrows a spine wider than the shelf", () => {
    expect(rowCapacity(50)).toBe(34);
    expect(packShelves([book("wide", [words(250000)])], 50)[0]?.slots[0]?.width).toBe(34);
  });
});
