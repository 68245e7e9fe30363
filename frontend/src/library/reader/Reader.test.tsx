// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LibraryBook } from "../../backend/records";
import { resetPage } from "../../testKit/testDom";
import { Reader } from "./Reader";
import { READER_SETTINGS_KEY } from "./readerSettings";
import { READER_STATE_KEY } from "./readingState";
import { fakeBridge } from "../../testKit/testBridge";
import { epubBytes } from "../../../tests/books/bookFiles.mjs";
import { importFiles } from "../shelf/importFiles";

const book: LibraryBook = {
  id: "__proto__",
  title: "Short Tales",
  author: "Ann",
  file_type: "txt",
  color: "",
  chapters: [
    { title: "First", content: "Once there was a fox.\n\nIt ran.", order: 0 },
    { title: "Blank", content: "  \n\n ", order: 1 },
    { title: "Second", content: "The fox came home.", order: 2 },
  ],
  created_at: "2026-01-01T00:00:00.000Z",
};

const stateOf = () =>
  JSON.parse(localStorage.getItem(READER_STATE_KEY) ?? "{}") as Record<
    string,
    { chapterIndex: number; ratio: number; bookmarks: unknown[] }
  >;
const heading = () => screen.getByRole("heading", { level: 1 }).textContent;

beforeEach(() => {
  Element.prototype.scrollTo = () => undefined;
  Element.prototype.scrollIntoView = () => undefined;
});
afterEach(() => {
  resetPage();
  localStorage.clear();
  vi.useRealTimers();
});

describe("the reader", () => {
  it("opens the last chapter for a stored index beyond the book, counting only chapters with text", () => {
    localStorage.setItem(READER_STATE_KEY, '{"__proto__": {"chapterIndex": 9, "ratio": 0.01}}');
    render(<Reader book={book} onClose={() => undefined} />);
    expect([heading(), screen.getByText("Ann · Chapter 2 of 2") !== null]).toEqual(["Second", true]);
    expect(screen.queryByText(/^Resumed/)).toBeNull();
  });

  it("lays a right-to-left book out right to left, keeps its headings and opens without a large first letter", async () => {
    // Imported from its EPUB, whose package and chapter files declare their languages.
    const bridge = fakeBridge({ add_library_book: (args: Record<string, unknown>) => args.book });
    const file = new File(
      [
        await epubBytes({
          title: "كتاب",
          language: "ar",
          chapters: [
            {
              title: "\u0627\u0644\u0641\u0635\u0644 \u0627\u0644\u0623\u0648\u0644",
              paragraphs: [],
              html: "<h2>\u0645\u0642\u062f\u0645\u0629</h2><p>\u0642\u0627\u0644 \u0627\u0644\u0631\u0627\u0648\u064a.</p>",
              rootAttributes: 'dir="rtl" lang="ar"',
            },
            { title: "Latin", paragraphs: ["Once there was a fox."], rootAttributes: 'dir="ltr" lang="en"' },
          ],
        }),
      ],
      "arabic.epub",
    );
    const arabic = (await importFiles([file], 0, undefined, bridge.call)).books[0]!;
    expect(Object.keys(arabic).sort()).toEqual(Object.keys(book).sort());
    render(<Reader book={arabic} onClose={() => undefined} />);
    const page = document.querySelector("[data-reader-page] article")!;
    expect(page.getAttribute("dir")).toBe("rtl");
    // The reading area carries the book's language; a chapter of the book's own language carries none.
    expect(document.querySelector("[data-reader-page]")!.getAttribute("lang")).toBe("ar");
    expect(page.hasAttribute("lang")).toBe(false);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("\u0645\u0642\u062f\u0645\u0629");
    const first = screen.getByText("\u0642\u0627\u0644 \u0627\u0644\u0631\u0627\u0648\u064a.");
    expect(first.closest("p")!.className).not.toContain("first-letter");
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    expect(document.querySelector("[data-reader-page] article")!.getAttribute("dir")).toBe("ltr");
    expect(document.querySelector("[data-reader-page] article")!.getAttribute("lang")).toBe("en");
    expect(screen.getByText("Once there was a fox.").closest("p")!.className).toContain("first-letter");
  });

  it("says where it resumed a book left half-way through a chapter", () => {
    localStorage.setItem(
      READER_STATE_KEY,
      JSON.stringify({ other: { chapterIndex: 1 }, [book.id]: { chapterIndex: 0, ratio: 0.5 } }),
    );
    render(<Reader book={book} onClose={() => undefined} />);
    expect(screen.getByText("Resumed 32% into “Short Tales”")).toBeTruthy();
    // Opening saves once, keeping the other book's entry.
    expect(Object.keys(stateOf()).sort()).toEqual(["__proto__", "other"]);
  });

  it("adds and removes a bookmark with B, and keeps the change only after the save delay", () => {
    vi.useFakeTimers();
    const { unmount } = render(<Reader book={book} onClose={() => undefined} />);
    fireEvent.keyDown(document.activeElement!, { key: "B" });
    expect([
      screen.getByText("Bookmarked") !== null,
      screen.getByRole("button", { name: "Bookmarks (1)" }) !== null,
    ]).toEqual([true, true]);
    act(() => vi.advanceTimersByTime(400));
    expect(stateOf()[book.id]?.bookmarks).toHaveLength(1);
    fireEvent.keyDown(document.activeElement!, { key: "b" });
    expect([
      screen.getByText("Bookmark removed") !== null,
      screen.getByRole("button", { name: "Bookmarks" }) !== null,
    ]).toEqual([true, true]);
    // Closed before the delay: the bookmark saved before stays.
    act(() => vi.advanceTimersByTime(100));
    unmount();
    act(() => vi.advanceTimersByTime(1000));
    expect(stateOf()[book.id]?.bookmarks).toHaveLength(1);
  });

  it("applies stored settings within their ranges and changes the text size with the keys", () => {
    localStorage.setItem(READER_SETTINGS_KEY, JSON.stringify({ fontSize: 50, font: "comic", focus: "yes" }));
    render(<Reader book={book} onClose={() => undefined} />);
    const paragraph = () => screen.getByText("It ran.").closest("p") as HTMLElement;
    expect(paragraph().style.fontSize).toBe("30px");
    fireEvent.keyDown(document.activeElement!, { key: "-" });
    expect(paragraph().style.fontSize).toBe("29px");
    expect(JSON.parse(localStorage.getItem(READER_SETTINGS_KEY) ?? "{}")).toEqual({
      fontSize: 29,
      lineHeight: 1.75,
      measure: 660,
      font: "serif",
      theme: "paper",
      focus: true,
    });
  });

  it("goes by chapter with the arrows, closes a panel and then itself with Escape", async () => {
    const onClose = vi.fn();
    render(<Reader book={book} onClose={onClose} />);
    fireEvent.keyDown(document.activeElement!, { key: "ArrowRight" });
    await waitFor(() => expect(heading()).toBe("Second"));
    fireEvent.keyDown(document.activeElement!, { key: "f" });
    const field = screen.getByRole("searchbox", { name: "Search this book" });
    fireEvent.keyDown(field, { key: "t" });
    expect(screen.queryByRole("dialog", { name: "Contents" })).toBeNull();
    fireEvent.keyDown(field, { key: "Escape" });
    expect([screen.queryByRole("dialog", { name: "Search this book" }), onClose.mock.calls.length]).toEqual([null, 0]);
    // The focus goes back into the reader, where the next Escape closes it.
    await waitFor(() =>
      expect(screen.getByRole("dialog", { name: "Short Tales" }).contains(document.activeElement)).toBe(true),
    );
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows a book without text as such", () => {
    const onClose = vi.fn();
    render(<Reader book={{ ...book, chapters: [{ title: "x", content: " ", order: 0 }] }} onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Back to the library" }));
    expect([screen.getByText("This book has no readable text.") !== null, onClose.mock.calls.length]).toEqual([
      true,
      1,
    ]);
  });
});
