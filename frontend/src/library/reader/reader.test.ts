import { describe, expect, it } from "vitest";
import type { LibraryBook } from "../../backend/records";
import {
  bookmarkLabel,
  bookProgressPercent,
  chapterDirection,
  chapterParagraphs,
  marksHeadings,
  readableChapters,
  spokenText,
  takesDropCapital,
} from "./bookText";
import { searchBook, splitHighlights } from "./bookSearch";
import { normaliseReaderSettings } from "./readerSettings";
import { readStateMap } from "./readingState";

const chapter = (title: string, content: string, order = 0) => ({ title, content, order });

describe("reader settings", () => {
  it.each([
    ["nothing", null, { fontSize: 19, lineHeight: 1.75, measure: 660, font: "serif", theme: "paper", focus: false }],
    [
      "values out of range or of the wrong kind",
      { fontSize: 50, lineHeight: "2", measure: 100.5, font: "comic", theme: "night", focus: "yes" },
      { fontSize: 30, lineHeight: 1.75, measure: 460, font: "serif", theme: "night", focus: true },
    ],
    [
      "unrounded values in range",
      { fontSize: 17.5, lineHeight: 1.4, measure: 941, font: "mono" },
      { fontSize: 17.5, lineHeight: 1.4, measure: 940, font: "mono", theme: "paper", focus: false },
    ],
  ])("normalises %s", (_, stored, expected) => {
    expect(normaliseReaderSettings(stored)).toEqual(expected);
  });
});

describe("stored reading state", () => {
  const now = new Date("2026-04-04T00:00:00.000Z");
  it("reads every entry defensively, bookmarks without a label dropped", () => {
    const map = readStateMap(
      {
        a: {
          chapterIndex: 2.7,
          ratio: 1.5,
          bookmarks: [{ label: "x", chapterIndex: -3, ratio: "half" }, { id: "m" }, 5],
          updatedAt: 7,
        },
        __proto__: { chapterIndex: 1 },
        b: "nonsense",
      },
      now,
    );
    expect(map.get("a")).toEqual({
      chapterIndex: 2,
      ratio: 1,
      bookmarks: [
        {
          id: expect.stringMatching(/^mark_\d+_[a-z0-9]{0,5}$/),
          chapterIndex: 0,
          ratio: 0,
          label: "x",
          createdAt: now.toISOString(),
        },
      ],
      updatedAt: "",
    });
    expect(map.get("b")).toEqual({ chapterIndex: 0, ratio: 0, bookmarks: [], updatedAt: "" });
  });

  it("keeps an imported id like __proto__ as a book of its own", () => {
    const map = readStateMap(JSON.parse('{"__proto__": {"chapterIndex": 3}, "constructor": {"ratio": 0.5}}'));
    expect([map.get("__proto__")?.chapterIndex, map.get("constructor")?.ratio, map.size]).toEqual([3, 0.5, 2]);
    expect(readStateMap([1, 2]).size).toBe(0);
  });
});

describe("book text", () => {
  const book = {
    chapters: [chapter("A", "one two three\n\n\nfour"), chapter("Blank", " \n\n "), chapter("B", "five six")],
  } as LibraryBook;

  it("drops chapters of white space only and keeps each paragraph's place in the split", () => {
    expect(readableChapters(book).map((c) => c.title)).toEqual(["A", "B"]);
    expect(chapterParagraphs("one\n\n \n\ntwo\nlines")).toEqual([
      { index: 0, text: "one", heading: 0 },
      { index: 2, text: "two\nlines", heading: 0 },
    ]);
  });

  it("reads the headings an EPUB's import marked, and only in a book that marks them", () => {
    const content = "## الفصل\n\ntext\n\n###### six\n\n#nohash\n\n# two\nlines";
    expect(chapterParagraphs(content, true)).toEqual([
      { index: 0, text: "الفصل", heading: 2 },
      { index: 1, text: "text", heading: 0 },
      { index: 2, text: "six", heading: 6 },
      { index: 3, text: "#nohash", heading: 0 },
      { index: 4, text: "# two\nlines", heading: 0 },
    ]);
    expect(chapterParagraphs("## plain", false)).toEqual([{ index: 0, text: "## plain", heading: 0 }]);
    expect(marksHeadings({ file_type: "epub" })).toBe(true);
    expect(marksHeadings({ file_type: "md" })).toBe(false);
    // Read aloud, a heading is its words; every paragraph keeps its place.
    expect(spokenText(content, true)).toBe("الفصل\n\ntext\n\nsix\n\n#nohash\n\ntwo\nlines");
    expect(spokenText("## kept", false)).toBe("## kept");
  });

  it.each([
    ["Call me Ishmael.", "ltr", true],
    ["«Oui», dit-il.", "ltr", true],
    ["Στην Αθήνα", "ltr", true],
    ["В начале", "ltr", true],
    ["قال الراوي", "rtl", false],
    ["1948 كان", "rtl", false],
    ["בראשית", "rtl", false],
    ["‏A quotation in a book written right to left", "rtl", true],
    ["‎قال", "ltr", false],
    ["नमस्ते", "ltr", false],
    ["一二三", "ltr", false],
    ["", "ltr", false],
  ])("%j is laid out %s; a large first letter: %s", (text, direction, dropCapital) => {
    expect(chapterDirection(text)).toBe(direction);
    expect(takesDropCapital(text)).toBe(dropCapital);
  });

  it.each([
    [0, 0, 0],
    [0, 0.5, 25],
    [1, 1, 75],
    [9, 0.5, 87.5],
    [-2, 2, 50],
  ])("progress at chapter %i, ratio %f is %f%%", (index, ratio, percent) => {
    const chapters = [chapter("A", "a b c d"), chapter("B", "e f"), chapter("C", "g h")];
    expect(bookProgressPercent(chapters, index, ratio)).toBe(percent);
  });

  it("gives 0 progress for a book without words", () => {
    expect(bookProgressPercent([chapter("A", " ")], 0, 1)).toBe(0);
  });

  it("labels a bookmark with the paragraph at its place, or the chapter's title", () => {
    const long = chapter("L", `First.\n\n${"word ".repeat(60)}\n\nLast.`);
    expect([
      bookmarkLabel(long, 0),
      bookmarkLabel(long, 0.5).length,
      bookmarkLabel(long, 1),
      bookmarkLabel(chapter("T", ""), 0.3),
    ]).toEqual(["First.", 140, "Last.", "T"]);
  });
});

describe("searchBook", () => {
  it("finds each chapter's first match with its place, count and excerpt", () => {
    const chapters = [chapter("A", "Nothing here."), chapter("B", `${"x".repeat(100)} The Whale and the whale.`)];
    expect(searchBook(chapters, "  WHALE ")).toEqual([
      {
        chapterIndex: 1,
        chapterTitle: "B",
        excerpt: `${"x".repeat(55)} The Whale and the whale.`,
        ratio: 105 / 125,
        occurrences: 2,
      },
    ]);
  });

  it("lists at most 40 chapters, each counting at most 500 hits, and needs two characters", () => {
    const chapters = Array.from({ length: 60 }, (_, n) => chapter(`C${n}`, "the ".repeat(700)));
    const hits = searchBook(chapters, "the");
    expect([hits.length, hits[0]?.occurrences, searchBook(chapters, "t"), searchBook(chapters, " t ")]).toEqual([
      40,
      500,
      [],
      [],
    ]);
  });
});

describe("splitHighlights", () => {
  it.each([
    [
      "The cat sat on the Cat.",
      "cat",
      [
        ["The ", false],
        ["cat", true],
        [" sat on the ", false],
        ["Cat", true],
        [".", false],
      ],
    ],
    [
      "aaaa",
      "aa",
      [
        ["aa", true],
        ["aa", true],
      ],
    ],
    ["short", "s", [["short", false]]],
    ["", "ab", [["", false]]],
  ])("marks %j for %j", (text, query, pieces) => {
    expect(splitHighlights(text, query).map((p) => [p.text, p.hit])).toEqual(pieces);
  });
});
