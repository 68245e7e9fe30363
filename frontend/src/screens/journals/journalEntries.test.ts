import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  choosePrompt,
  composeEntryText,
  countWords,
  DEFAULT_ENTRY_BODY,
  ensureTodayPage,
  entryDateFromTitle,
  entryTemplateBody,
  insertEntryForDay,
  isPromptUsed,
  makeEntryPage,
  promptsForMethod,
  scaffoldJournal,
  type Page,
} from "./journalEntries";
import { generalJournalPrompts, journalPrompts } from "./journalPrompts";

// Monday 5 January 2026, in the morning.
const MONDAY = new Date(2026, 0, 5, 9, 30);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(MONDAY);
});
afterEach(() => {
  vi.useRealTimers();
});

const paragraphs = (page: Page | undefined) => page?.content.split("\n\n");
const summary = (pages: Page[]) => pages.map((p) => [p.title, p.order, p.date ?? null]);

describe("a new journal", () => {
  it("puts today's page in place of the first entry section and drops the others", () => {
    const pages = scaffoldJournal("journal-reflective");
    expect(summary(pages)).toEqual([
      ["How to Use This Journal", 0, null],
      ["Getting Set Up", 1, null],
      ["Mon, 5 Jan 2026", 2, "2026-01-05"],
      ["Weekly Review", 3, null],
    ]);
    expect(paragraphs(pages[2])).toEqual([
      "Date: Monday, 5 January 2026",
      "What happened today that you have not made sense of yet?",
      "What happened?",
      "What was its impact on me?",
      "What did I learn?",
      "What are the implications?",
    ]);
    expect(pages[2]?.wordCount).toBe(countWords(pages[2]?.content ?? ""));
    expect(pages[2]?.id).toMatch(/^ch_\d+_2_[0-9a-z]{5}$/);
    expect(pages[1]?.id).toMatch(/^ch_\d+_1$/);
  });

  it("ends a method without entry sections with today's page on the default form", () => {
    const pages = scaffoldJournal("journal-goal-setting");
    expect(pages.map((p) => p.title)).toEqual([
      "How to Use This Journal",
      "The Goal",
      "Milestones",
      "Weekly Check-In 1",
      "Weekly Check-In 2",
      "Cycle Review",
      "Mon, 5 Jan 2026",
    ]);
    expect(paragraphs(pages[6])).toEqual([
      "Date: Monday, 5 January 2026",
      "What do you want to be true in thirteen weeks?",
      ...DEFAULT_ENTRY_BODY.split("\n\n"),
    ]);
  });

  it("puts today's page in place of the section found by its date line", () => {
    const pages = scaffoldJournal("journal-five-whys");
    expect(pages.map((p) => p.title)).toEqual([
      "How to Use This Journal",
      "Mon, 5 Jan 2026",
      "The Five Whys",
      "Second Pass",
      "Root Causes",
    ]);
    const text = paragraphs(pages[1]) ?? [];
    expect(text[0]).toBe("Date: Monday, 5 January 2026");
    expect(text.slice(2)).toEqual(["What happened:", "How I reacted:", "What I felt, in one word:"]);
  });

  it("removes the whole date line, a second label on it included", () => {
    for (const [id, label] of [
      ["journal-freewriting", "Minutes written:"],
      ["journal-travel", "Where I am:"],
    ] as const) {
      expect(entryTemplateBody(id)).toContain(label);
      const text = composeEntryText(id, "Monday, 5 January 2026", "A prompt?");
      expect(text.startsWith("Date: Monday, 5 January 2026\n\nA prompt?\n\n")).toBe(true);
      expect(text).not.toContain(label);
      expect(text.split("\n").filter((line) => line.startsWith("Date:"))).toHaveLength(1);
    }
  });

  it("leaves out an empty prompt and a form with nothing but its date line", () => {
    expect(composeEntryText("journal-reflective", "Monday, 5 January 2026", "")).toBe(
      "Date: Monday, 5 January 2026\n\nWhat happened?\n\nWhat was its impact on me?\n\nWhat did I learn?\n\nWhat are the implications?",
    );
  });
});

describe("prompts", () => {
  it("skips the prompts the journal's pages already ask", () => {
    const pages = scaffoldJournal("journal-worry");
    expect(pages[2]?.title).toBe("Mon, 5 Jan 2026");
    expect(paragraphs(pages[2])?.[1]).toBe("What is actually in your control today?");
  });

  it.each([
    [
      "the prompt word for word",
      "What is actually in your control today?",
      "Notes. What is actually in your control today? More.",
      true,
    ],
    ["four of its five words", "What is actually in your control today?", "what ACTUALLY is your control", true],
    ["three of its five words", "What is actually in your control today?", "what actually is your", false],
    ["a differently cased copy with its words", "Which Moment Today?", "which moment today", true],
    ["a prompt with no word of four letters", "Why not you?", "why not you", false],
    ["a hyphenated word counted by its runs", "Tomorrow-you awaits", "tomorrow awaits", true],
    ["an empty text", "What happened today?", "", false],
  ])("counts %s", (_what, prompt, text, used) => {
    expect(isPromptUsed(prompt, text)).toBe(used);
  });

  it("takes the prompts in turn by the number of earlier texts once all are used", () => {
    const prompts = journalPrompts["journal-reflective"] ?? [];
    const earlier = Array.from({ length: 12 }, (_, i) => prompts[i % 5] ?? "");
    expect(choosePrompt("journal-reflective", earlier, "")).toBe(prompts[2]);
  });

  it("falls back to the general prompts for an unknown method", () => {
    expect(promptsForMethod("journal-unknown")).toBe(generalJournalPrompts);
    expect(makeEntryPage(MONDAY, 0, "journal-unknown").content).toBe(
      `Date: Monday, 5 January 2026\n\n${generalJournalPrompts[0]}\n\n${DEFAULT_ENTRY_BODY}`,
    );
  });
});

describe("entry pages for days", () => {
  const weekOf = () => {
    // Saturday 3 January's journal: its entry page, then the review.
    vi.setSystemTime(new Date(2026, 0, 3, 20));
    const pages = scaffoldJournal("journal-reflective");
    vi.setSystemTime(MONDAY);
    return pages;
  };

  it("adds today's page after the last dated page, before the review", () => {
    const { pages, index } = ensureTodayPage(weekOf(), "journal-reflective");
    expect(summary(pages)).toEqual([
      ["How to Use This Journal", 0, null],
      ["Getting Set Up", 1, null],
      ["Sat, 3 Jan 2026", 2, "2026-01-03"],
      ["Mon, 5 Jan 2026", 3, "2026-01-05"],
      ["Weekly Review", 4, null],
    ]);
    expect(index).toBe(3);
    // The first prompt stands in Saturday's page, so Monday asks the second.
    expect(paragraphs(pages[3])?.[1]).toBe(journalPrompts["journal-reflective"]?.[1]);
  });

  it("never doubles today's page", () => {
    const first = ensureTodayPage(weekOf(), "journal-reflective");
    const again = ensureTodayPage(first.pages, "journal-reflective");
    expect(again.pages).toEqual(first.pages);
    expect(again.index).toBe(3);
    expect(insertEntryForDay(first.pages, "2026-01-05", "journal-reflective")).toEqual(first);
  });

  it("adds a page at the end when no page is dated", () => {
    const undated: Page[] = [{ id: "a", title: "Weekly Review", content: "", order: 0, wordCount: 0 }];
    const { pages, index } = ensureTodayPage(undated, "journal-reflective");
    expect(summary(pages)).toEqual([
      ["Weekly Review", 0, null],
      ["Mon, 5 Jan 2026", 1, "2026-01-05"],
    ]);
    expect(index).toBe(1);
  });

  it("places a chosen day before the first later one, or at the very end", () => {
    const start = weekOf();
    const later = insertEntryForDay(start, "2026-01-09", "journal-reflective");
    expect(summary(later?.pages ?? []).map(([title]) => title)).toEqual([
      "How to Use This Journal",
      "Getting Set Up",
      "Sat, 3 Jan 2026",
      "Weekly Review",
      "Fri, 9 Jan 2026",
    ]);
    expect(later?.index).toBe(4);
    const earlier = insertEntryForDay(later?.pages ?? [], "2026-01-01", "journal-reflective");
    expect(summary(earlier?.pages ?? [])).toEqual([
      ["How to Use This Journal", 0, null],
      ["Getting Set Up", 1, null],
      ["Thu, 1 Jan 2026", 2, "2026-01-01"],
      ["Sat, 3 Jan 2026", 3, "2026-01-03"],
      ["Weekly Review", 4, null],
      ["Fri, 9 Jan 2026", 5, "2026-01-09"],
    ]);
    expect(earlier?.index).toBe(2);
    expect(paragraphs(earlier?.pages[2])?.[0]).toBe("Date: Thursday, 1 January 2026");
  });

  it.each(["", "2026-02-30", "not a day", "2026/01/05"])("adds nothing for the key %j", (key) => {
    expect(insertEntryForDay(weekOf(), key, "journal-reflective")).toBeNull();
  });
});

describe("reading and counting", () => {
  it.each([
    ["Mon, 5 Jan 2026", "2026-01-05"],
    ["  Sat, 3 Jan 2026 ", "2026-01-03"],
    ["Weekly Review", undefined],
    ["Entry 1", undefined],
    ["5 Jan 2026", undefined],
    ["Mon, 31 Feb 2026", undefined],
  ])("dates the title %j as %j", (title, key) => {
    expect(entryDateFromTitle(title)).toBe(key);
  });

  it.each([
    ["", 0],
    ["   \n\n ", 0],
    ["one", 1],
    ["  two  words\n\nand\tthree ", 4],
    ["Date: Monday, 5 January 2026", 5],
  ])("counts the words of %j as %i", (text, words) => {
    expect(countWords(text)).toBe(words);
  });
});
