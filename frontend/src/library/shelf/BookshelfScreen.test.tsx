// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LibraryBook } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { resetPage } from "../../testKit/testDom";
import { BookshelfScreen } from "./BookshelfScreen";
import { LEGACY_LIBRARY_KEY, resetLegacyMigration } from "./legacyLibrary";

const book = (id: string, title: string): LibraryBook => ({
  id,
  title,
  author: "Ann",
  file_type: "azw",
  color: "",
  chapters: [{ title: "One", content: "Text.", order: 0 }],
  created_at: "2026-01-01T00:00:00.000Z",
});

afterEach(() => {
  resetPage();
  resetLegacyMigration();
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("the bookshelf", () => {
  it("moves the old local list once per page load and reports it", async () => {
    localStorage.setItem(
      LEGACY_LIBRARY_KEY,
      JSON.stringify([{ id: "a", title: "Old A" }, { id: "b", title: "Old B" }, { author: "untitled" }]),
    );
    const stored: LibraryBook[] = [];
    const bridge = fakeBridge({
      add_library_book: (args: Record<string, unknown>) => {
        stored.push(args.book as LibraryBook);
        return args.book;
      },
      list_library_books: () => stored,
    });
    const first = render(<BookshelfScreen call={bridge.call} />);
    await screen.findByText("Moved 2 books from the old library.");
    expect([localStorage.getItem(LEGACY_LIBRARY_KEY), screen.getByText("2 books in your collection") !== null]).toEqual(
      [null, true],
    );
    first.unmount();
    localStorage.setItem(LEGACY_LIBRARY_KEY, JSON.stringify([{ id: "c", title: "Later" }]));
    render(<BookshelfScreen call={bridge.call} />);
    await screen.findByRole("button", { name: "Open Old A" });
    expect(bridge.names().filter((name) => name === "add_library_book")).toHaveLength(2);
  });

  it("counts a book's chapters as the reader does: one of white space only is none", async () => {
    const bridge = fakeBridge({
      list_library_books: () => [
        {
          ...book("m", "Moby"),
          chapters: [
            { title: "Loomings", content: "Call me Ishmael.", order: 0 },
            { title: "Title page", content: " \n\n ", order: 1 },
            { title: "The Carpet-Bag", content: "I stuffed a shirt or two.", order: 2 },
          ],
        },
      ],
    });
    render(<BookshelfScreen call={bridge.call} />);
    await screen.findByRole("button", { name: "Open Moby" });
    expect(await screen.findByText("2 chapters")).toBeTruthy();
    expect(screen.queryByText("3 chapters")).toBeNull();
  });

  it("drops a book another window removed, saying it was already gone", async () => {
    vi.spyOn(window, "confirm").mockReturnValue(true);
    const bridge = fakeBridge({
      list_library_books: () => [book("k", "Kindle Book")],
      delete_library_book: () => false,
    });
    render(<BookshelfScreen call={bridge.call} />);
    const spine = await screen.findByRole("button", { name: "Open Kindle Book" });
    expect(spine.textContent).toContain("KINDLE");
    expect(spine.getAttribute("title")).toBe("Kindle Book — Ann");
    fireEvent.click(screen.getByRole("button", { name: "Remove Kindle Book" }));
    await screen.findByText("That book was already gone.");
    expect(window.confirm).toHaveBeenCalledWith('Remove "Kindle Book" from your library?');
    await waitFor(() => expect(screen.queryByRole("button", { name: "Open Kindle Book" })).toBeNull());
    expect(screen.getByText("Your Bookshelf is Empty")).toBeTruthy();
  });

  it("shows a failed load as the error, with an empty shelf", async () => {
    const bridge = fakeBridge({
      list_library_books: () => {
        throw "Failed to load the library: disk I/O error";
      },
    });
    render(<BookshelfScreen call={bridge.call} />);
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to load the library: disk I/O error");
    expect(screen.getByText("0 books in your collection")).toBeTruthy();
  });
});
