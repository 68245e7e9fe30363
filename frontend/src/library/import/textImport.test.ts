import { describe, expect, it } from "vitest";
import { titleFromFileName } from "./bookRecord";
import { headingTitle, isHeadingBlock, splitIntoChapters } from "./chapters";
import { readTextBook } from "./textBook";

describe("titleFromFileName", () => {
  it.each([
    ["My_Great_Book.txt", "My Great Book"],
    [".txt", "Untitled book"],
    ["a.b.c.md", "a.b.c"],
    ["dir.v2/notes", "dir.v2/notes"],
    ["no_extension", "no extension"],
  ])("%s → %s", (name, title) => {
    expect(titleFromFileName(name)).toBe(title);
  });
});

describe("the heading test", () => {
  it.each([
    ["CHAPTER ONE", true],
    ["Part 2", true],
    ["PROLOGUE", true],
    ["Partridge in a tree", false],
    ["Chap.3 The Ford", true],
    ["chap. 3", false],
    ["THE END", true],
    ["ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE", false],
    ["STOP RIGHT THERE!", false],
    ["Chapter 3:\nThe Storm", true],
    ["THE STORM\nRISES", false],
    ["A", false],
    ["1984", false],
    ["x".repeat(81), false],
  ])("%j is a heading: %s", (block, expected) => {
    expect(isHeadingBlock(block)).toBe(expected);
  });

  it("joins the lines of a heading and drops only the marks at its end", () => {
    expect([headingTitle("Chapter 3:\n  The   Storm"), headingTitle("Part One —"), headingTitle("...")]).toEqual([
      "Chapter 3: · The Storm",
      "Part One",
      "Chapter",
    ]);
  });
});

describe("splitIntoChapters", () => {
  it("starts a chapter at each heading, text before the first under the fallback title", () => {
    const text = "Opening words.\r\n\r\nCHAPTER ONE\n\nIt began.  \nOn a line.\n\n\n\nPart 2\n\nIt went on.";
    expect(splitIntoChapters(text, "Book")).toEqual([
      { title: "Book", content: "Opening words.", order: 0 },
      { title: "CHAPTER ONE", content: "It began.\nOn a line.", order: 1 },
      { title: "Part 2", content: "It went on.", order: 2 },
    ]);
  });

  it("counts only the second of two headings in a row", () => {
    expect(splitIntoChapters("PART ONE\n\nCHAPTER ONE\n\nText.")).toEqual([
      { title: "CHAPTER ONE", content: "Text.", order: 0 },
    ]);
  });

  it("keeps a text of only headings as one chapter under the fallback title", () => {
    expect(splitIntoChapters("PROLOGUE\n\nEPILOGUE", "x".repeat(200))).toEqual([
      { title: "x".repeat(160), content: "PROLOGUE\n\nEPILOGUE", order: 0 },
    ]);
  });

  it("gives no chapters for blank text and uses 'Text' without a fallback", () => {
    expect(splitIntoChapters(" \n\n \t")).toEqual([]);
    expect(splitIntoChapters("Words.")[0]?.title).toBe("Text");
  });

  it("splits a text of five thousand chapters", () => {
    const text = Array.from({ length: 5000 }, (_, n) => `Chapter ${n + 1}\n\nThe text of part ${n + 1}.`).join("\n\n");
    const chapters = splitIntoChapters(text);
    expect([chapters.length, chapters[4999]?.title, chapters[4999]?.order]).toEqual([5000, "Chapter 5000", 4999]);
  });
});

describe("readTextBook", () => {
  it("reads a text file as a book by its file name", () => {
    expect(readTextBook("CHAPTER ONE\n\nIt began.", "My_Book.md")).toEqual({
      title: "My Book",
      author: "Unknown author",
      chapters: [{ title: "CHAPTER ONE", content: "It began.", order: 0 }],
    });
  });

  it.each([
    ["  \n\n ", "blank.txt is empty."],
    ["PK\u0003\u0004\u0000\u0000binary", "blank.txt is not a text file."],
  ])("refuses %j", (text, message) => {
    expect(() => readTextBook(text, "blank.txt")).toThrow(message);
  });
});
