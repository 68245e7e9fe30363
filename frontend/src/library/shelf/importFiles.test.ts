import { describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { bookCoverClasses } from "../import/bookRecord";
import { importFiles, importProgressShown } from "./importFiles";

const bundle = (books: unknown[]) => new File([JSON.stringify({ books })], "set.json");
const chapters = [{ content: "Text." }];

describe("the import's progress", () => {
  const reading = (done: number, total: number) => ({ name: "long.pdf", unit: "page" as const, done, total });
  it.each([
    [
      { filesDone: 0, files: 3, reading: null },
      { done: 0, total: 3, text: "Importing 0 of 3 files" },
    ],
    [
      { filesDone: 0, files: 1, reading: reading(120, 500) },
      { done: 120, total: 500, text: "Reading long.pdf: 120 of 500 pages" },
    ],
    [
      { filesDone: 1, files: 3, reading: reading(2, 9) },
      { done: 1, total: 3, text: "1 of 3 files · Reading long.pdf: 2 of 9 pages" },
    ],
    [
      { filesDone: 1, files: 1, reading: null },
      { done: 1, total: 1, text: "Importing 1 of 1 file" },
    ],
  ])("%j", (progress, shown) => {
    expect(importProgressShown(progress)).toEqual(shown);
  });
});

describe("importFiles", () => {
  it("gives each file the cover of its slot after the books on the shelf, a bundle's books all one", async () => {
    const bridge = fakeBridge({ add_library_book: (args: Record<string, unknown>) => args.book });
    const files = [
      new File(["One."], "a.txt"),
      bundle([1, 2, 3, 4].map((n) => ({ title: `B${n}`, chapters, ...(n === 4 ? { color: "own" } : {}) }))),
      new File(["Three."], "c.md"),
    ];
    const outcome = await importFiles(files, 5, undefined, bridge.call);
    expect(outcome.books.map((b) => [b.title, b.color])).toEqual([
      ["a", bookCoverClasses[5]],
      ["B1", bookCoverClasses[6]],
      ["B2", bookCoverClasses[6]],
      ["B3", bookCoverClasses[6]],
      ["B4", "own"],
      ["c", bookCoverClasses[7]],
    ]);
    expect(outcome.failures).toEqual([]);
  });

  it("ends a file at its first failure, keeping its books stored before it, and goes on with the next", async () => {
    const bridge = fakeBridge({
      add_library_book: (args: Record<string, unknown>) => {
        const book = args.book as { title: string; chapters: { order: number }[] };
        if (!Number.isInteger(book.chapters[0]?.order))
          throw "Invalid args `book`: chapters[0].order must be a whole number";
        return book;
      },
    });
    const files = [
      bundle([
        { title: "Fine", chapters },
        { title: "Fraction", chapters: [{ content: "x", order: 0.5 }] },
        { title: "Never sent", chapters },
      ]),
      new File([""], "empty.txt"),
      new File(["x"], "book.mobi"),
      new File(["Last."], "last.txt"),
    ];
    const told: string[] = [];
    const outcome = await importFiles(
      files,
      0,
      ({ filesDone, files: total }) => {
        told.push(`${filesDone}/${total} after ${bridge.calls.length} sent`);
      },
      bridge.call,
    );
    expect(outcome.books.map((b) => b.title)).toEqual(["Fine", "last"]);
    // Each file counts once it is stored or has failed.
    expect(told).toEqual([
      "0/4 after 0 sent",
      "1/4 after 2 sent",
      "2/4 after 2 sent",
      "3/4 after 2 sent",
      "4/4 after 3 sent",
    ]);
    expect(outcome.failures).toEqual([
      "set.json: Invalid args `book`: chapters[0].order must be a whole number",
      "empty.txt: empty.txt is empty.",
      "book.mobi: MOBI is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.",
    ]);
  });
});
