import { describe, expect, it } from "vitest";
import { MAX_BUNDLE_CHAPTERS, parseBookBundle } from "./bookBundle";

const NOW = new Date("2026-03-01T10:00:00.000Z");
const parse = (value: unknown, colour = "from-teal-700 to-teal-900") =>
  parseBookBundle(typeof value === "string" ? value : JSON.stringify(value), colour, NOW);

describe("parseBookBundle", () => {
  it("normalises a book: cleaned fields, defaults, readable chapters in order", () => {
    const [book] = parse({
      id: " b1\u0000 ",
      title: "  Tales ",
      file_type: "EPUB",
      created_at: "2025-01-02T03:04:05+02:00",
      chapters: [
        { title: "Later", content: "Two", order: 5 },
        { content: "   " },
        { content: "Three", order: 1.5 },
        "not a chapter",
        { title: 7, content: "Four" },
      ],
    });
    expect(book).toEqual({
      id: "b1",
      title: "Tales",
      author: "Unknown Author",
      file_type: "epub",
      color: "from-teal-700 to-teal-900",
      created_at: "2025-01-02T01:04:05.000Z",
      chapters: [
        { title: "Chapter 3", content: "Three", order: 1.5 },
        { title: "Chapter 5", content: "Four", order: 4 },
        { title: "Later", content: "Two", order: 5 },
      ],
    });
  });

  it("reads arrays and book lists, gives ids and the current time where missing", () => {
    const books = parse({
      books: [
        { title: "A", color: "mine", created_at: "someday", chapters: [{ content: "x" }] },
        { title: "B", chapters: [{ content: "y" }] },
      ],
    });
    expect(books.map((b) => [b.title, b.color, b.created_at, /^book_\d+_[a-z0-9]{0,6}$/.test(b.id)])).toEqual([
      ["A", "mine", NOW.toISOString(), true],
      ["B", "from-teal-700 to-teal-900", NOW.toISOString(), true],
    ]);
    expect(parse([{ title: "C", chapters: [{ content: "z" }] }], undefined)[0]?.color).toBe(
      "from-teal-700 to-teal-900",
    );
  });

  it("keeps the first 2000 readable chapters in file order, then sorts them", () => {
    const chapters = Array.from({ length: 2500 }, (_, n) => ({ content: `c${n}`, order: 2500 - n }));
    const [book] = parse({ title: "Long", chapters });
    expect([book?.chapters.length, book?.chapters[0]?.content, book?.chapters[1999]?.content]).toEqual([
      MAX_BUNDLE_CHAPTERS,
      "c1999",
      "c0",
    ]);
  });

  it("never lets an id from the file reach an object's prototype", () => {
    const [book] = parse(
      '{"title":"P","__proto__":{"polluted":true},"id":"__proto__","chapters":[{"content":"x","__proto__":{"order":9}}]}',
    );
    expect([book?.id, book?.chapters[0]?.order, ({} as Record<string, unknown>).polluted]).toEqual([
      "__proto__",
      0,
      undefined,
    ]);
  });

  it.each([
    ["", "the file is empty"],
    ["  \n", "the file is empty"],
    ["{nope", "not valid JSON"],
    ["42", "no books found in the file"],
    ["[]", "no books found in the file"],
    [{ books: [] }, "no books found in the file"],
    [[7], "expected a book object with a title and chapters"],
    [[[1]], "expected a book object with a title and chapters"],
    [
      { books: [{ title: "A", chapters: [{ content: "x" }] }, { chapters: [{ content: "y" }] }] },
      "the book has no title",
    ],
    [{ title: "A", chapters: [{ content: " " }] }, "the book has no readable chapters"],
    [
      { books: [{ file: "tales.json", title: "A" }] },
      "“tales.json” is a manifest entry, not a book — import the book's own .json file",
    ],
    [{ books: [{ title: "A" }] }, "a manifest entry has no chapters to import"],
  ])("refuses %j", (value, message) => {
    expect(() => parse(value)).toThrow(message);
  });
});
