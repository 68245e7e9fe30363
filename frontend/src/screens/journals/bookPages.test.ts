import { describe, expect, it } from "vitest";
import { bookFileName, bookMarkdown } from "./bookExport";
import { bookOutlines, pagePlaceholder, scaffoldOutline } from "./bookOutlines";
import {
  addPageAfter,
  blocksForPages,
  deletePage,
  estimatedPages,
  pagesFromBlocks,
  totalWords,
  withText,
  type StoredBlock,
} from "./bookPages";
import { DEFAULT_BOOK_SETTINGS } from "./bookSettings";
import type { Page } from "./journalEntries";

const titles = (pages: Page[]) => pages.map((p) => p.title);
const orders = (pages: Page[]) => pages.map((p) => p.order);
const pageOf = (title: string, content = "", order = 0): Page => ({ id: title, title, content, order, wordCount: 0 });

describe("book outlines", () => {
  it("scaffold the novel with 353 words on 2 pages", () => {
    const pages = scaffoldOutline("novel");
    expect(pages).toHaveLength(15);
    expect(orders(pages)).toEqual([...Array(15).keys()]);
    expect(totalWords(pages)).toBe(353);
    expect(estimatedPages(totalWords(pages))).toBe(2);
  });

  it.each([
    [0, 0],
    [1, 1],
    [250, 1],
    [251, 2],
    [1000, 4],
  ])("estimate %i words as %i pages", (words, pages) => {
    expect(estimatedPages(words)).toBe(pages);
  });

  it("store the novel as 15 headings and 37 paragraphs", () => {
    const blocks = blocksForPages(scaffoldOutline("novel"));
    expect(blocks).toHaveLength(52);
    expect(blocks.filter((b) => b.blockType === "heading1")).toHaveLength(15);
    expect(blocks.slice(0, 7).map((b) => b.content)).toEqual([
      "Title Page",
      "[TITLE]",
      "[Your Book Title]",
      "[Subtitle if applicable]",
      "by",
      "[Author Name]",
      "Dedication",
    ]);
    expect(blocks[9]?.content).toBe("For my family,\nwhose love and support made this possible.");
  });

  it.each([
    ["Prologue", "[Opening section that sets up the story]"],
    ["Foreword", "[Opening section that sets up the story]"],
    ["Part Two: Journey", "[Part Title: Part Two: Journey]"],
    ["Chapter 3: The Threat", "[Chapter content]"],
    ["Epilogue", "[Epilogue]"],
    ["Acknowledgments", "[Author bio and acknowledgments]"],
    ["Map & Timeline", "[Visual placeholders - add images or descriptions]"],
    ["Map", "[Visual placeholders - add images or descriptions]"],
    ["Prologue: The Incident", "[Prologue: The Incident]"],
    ["Epilogue: Looking Back", "[Epilogue: Looking Back]"],
    ["Appendix: Technology", "[Appendix: Technology]"],
  ])("fill %j with its placeholder", (title, first) => {
    expect(pagePlaceholder(title).split("\n\n")[0]).toBe(first);
  });

  it("are the five outlines in order", () => {
    expect(bookOutlines.map((o) => [o.id, o.pages.length])).toEqual([
      ["novel", 15],
      ["memoir", 13],
      ["scifi", 13],
      ["fantasy", 13],
      ["thriller", 13],
    ]);
  });
});

describe("page operations", () => {
  const three = [pageOf("A", "", 0), pageOf("B", "", 1), pageOf("C", "", 2)];

  it("add a chapter named by the page count after a position and select it", () => {
    const after = addPageAfter(three, 0);
    expect(titles(after.pages)).toEqual(["A", "Chapter 3", "B", "C"]);
    expect(orders(after.pages)).toEqual([0, 1, 2, 3]);
    expect(after.index).toBe(1);
    expect(after.pages[1]).toMatchObject({ content: "[Your chapter content]", wordCount: 0 });
    expect(addPageAfter([], -1)).toMatchObject({ index: 0, pages: [{ title: "Chapter 0", order: 0 }] });
  });

  it.each([
    ["the selected last page", 2, 2, ["A", "B"], 1],
    ["a page before the selected one", 0, 1, ["B", "C"], 1],
    ["a page after the selected one", 2, 0, ["A", "B"], 0],
  ])("delete %s", (_what, index, selected, left, nowSelected) => {
    const after = deletePage(three, index, selected);
    expect(titles(after.pages)).toEqual(left);
    expect(orders(after.pages)).toEqual([0, 1]);
    expect(after.index).toBe(nowSelected);
  });

  it("never delete the only page", () => {
    expect(deletePage([pageOf("A")], 0, 0).pages).toHaveLength(1);
  });

  it("recount the words of edited text", () => {
    expect(withText(pageOf("A"), "three small words").wordCount).toBe(3);
  });
});

describe("reading a note back into pages", () => {
  const block = (id: string, block_type: string, content: string, position: number): StoredBlock => ({
    id,
    block_type,
    content,
    position,
  });

  it("starts a page at each heading and drops what belongs to none", () => {
    const pages = pagesFromBlocks([
      block("z9", "text", "after", 6),
      block("b1", "heading1", "Mon, 5 Jan 2026", 1),
      block("p0", "text", "before any heading", 0),
      block("b2", "text", "First", 2),
      block("b3", "divider", "", 3),
      block("b4", "bulleted_list", "A list item", 4),
      block("b5", "text", "   ", 4),
      block("c1", "heading1", "Weekly Review", 5),
      block("c2", "heading2", "Sub heading", 7),
    ]);
    expect(pages.map((p) => [p.title, p.content, p.wordCount, p.date ?? null])).toEqual([
      ["Mon, 5 Jan 2026", "First\n\nA list item", 4, "2026-01-05"],
      ["Weekly Review", "after\n\nSub heading", 3, null],
    ]);
    expect(pages[0]?.id).toMatch(/^ch_\d+_1_b1$/);
    expect(blocksForPages(pages).map((b) => b.blockType)).toEqual([
      "heading1",
      "text",
      "text",
      "heading1",
      "text",
      "text",
    ]);
  });
});

describe("export", () => {
  it("writes the details, then every page by its kind", () => {
    const settings = {
      ...DEFAULT_BOOK_SETTINGS,
      title: "My Book!",
      subtitle: "A Tale",
      genre: "Fantasy",
      description: "About it.",
      dedication: "For you",
      epigraph: "Words.",
    };
    const pages = [
      pageOf("Title Page", "[TITLE]", 0),
      pageOf("Part One: Start", "Intro", 1),
      pageOf("Chapter 1", "Once.", 2),
    ];
    expect(bookMarkdown(settings, pages)).toBe(
      [
        "# My Book!",
        "## A Tale",
        "**Author:** Unknown",
        "**Genre:** Fantasy",
        "---",
        "About it.",
        "---",
        "*For you*",
        "> Words.",
        "---",
        "[TITLE]",
        "---",
        "# Part One: Start",
        "Intro",
        "## Chapter 1",
        "Once.",
      ]
        .map((piece) => `${piece}\n\n`)
        .join(""),
    );
    expect(bookMarkdown({ ...DEFAULT_BOOK_SETTINGS, title: "T", author: "Ann" }, [])).toBe(
      "# T\n\n**Author:** Ann\n\n---\n\n",
    );
  });

  it.each([
    ["My Book!", "My_Book_.md"],
    ["???", "___.md"],
    ["Été 2026", "_t__2026.md"],
    ["a😀b", "a_b.md"],
  ])("names the file of %j %j", (title, name) => {
    expect(bookFileName(title)).toBe(name);
  });
});
