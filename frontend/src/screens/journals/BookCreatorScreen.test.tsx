// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeBridge, type Handler } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { BookCreatorScreen } from "./BookCreatorScreen";

interface StoredBlock {
  id: string;
  block_type: string;
  content: string;
  position: number;
}

/** The note and block commands the screen uses, over notes kept in memory. */
function backEnd(options: { failBlockAt?: number } = {}) {
  const notes = new Map<string, { id: string; title: string; template_id: string; updated_at: string }>();
  const blocks = new Map<string, StoredBlock[]>();
  let made = 0;
  let writes = 0;
  const handlers: Record<string, Handler> = {
    list_documents: () => [...notes.values()],
    get_document: ({ id }) => notes.get(String(id)) ?? null,
    get_document_blocks: ({ documentId }) => blocks.get(String(documentId)) ?? [],
    create_document: ({ title, templateId }) => {
      const note = {
        id: `n${++made}`,
        title: String(title),
        template_id: String(templateId),
        updated_at: "2026-01-05T10:00:00Z",
      };
      notes.set(note.id, note);
      blocks.set(note.id, []);
      return note;
    },
    update_document: ({ id, title }) => {
      const note = notes.get(String(id));
      if (note) note.title = String(title);
      return null;
    },
    snapshot_document: () => null,
    delete_block: ({ id }) => {
      for (const [key, list] of blocks)
        blocks.set(
          key,
          list.filter((b) => b.id !== id),
        );
      return null;
    },
    create_block: ({ documentId, blockType, content, position }) => {
      writes += 1;
      if (writes === options.failBlockAt) throw "disk full";
      const block = {
        id: `b${writes}`,
        block_type: String(blockType),
        content: String(content),
        position: Number(position),
      };
      blocks.get(String(documentId))?.push(block);
      return block;
    },
  };
  return fakeBridge(handlers).install();
}

let alerts: string[] = [];
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2026, 0, 5, 9, 30));
  alerts = [];
  vi.spyOn(window, "alert").mockImplementation((message) => void alerts.push(String(message)));
  vi.spyOn(window, "confirm").mockReturnValue(true);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  resetPage();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const show = () => renderAt("/book-creator", <BookCreatorScreen />);
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const pageRows = () => within(screen.getByRole("list", { name: "Pages" })).queryAllByRole("listitem");

async function chooseMethod(name: RegExp) {
  tab("Templates");
  fireEvent.click(await screen.findByRole("button", { name }));
  await screen.findByRole("textbox", { name: "Page title" });
}

function titled(title: string) {
  fireEvent.click(screen.getByRole("tab", { name: "Overview" }));
  fireEvent.change(screen.getByPlaceholderText("Enter your book title..."), { target: { value: title } });
}

describe("the book creator", () => {
  it("writes a chosen journal into one note and rewrites that note on the next save", async () => {
    const bridge = backEnd();
    show();
    await chooseMethod(/^Reflective Journal/);
    expect((screen.getByRole("textbox", { name: "Page title" }) as HTMLInputElement).value).toBe("Mon, 5 Jan 2026");
    expect(screen.getByRole("region", { name: "Writing Tips" }).textContent).toContain(
      "• Write to understand, not to judge yourself.",
    );
    expect(screen.getByRole("region", { name: "Journal date" }).textContent).toContain("1 entry");
    titled("My days");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(alerts).toEqual(["Book saved successfully!"]));
    expect(bridge.calls.find((c) => c.name === "create_document")?.args).toEqual({
      title: "My days",
      folderId: null,
      templateId: "journal-reflective",
    });
    expect(screen.queryByRole("button", { name: "Start Writing" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(alerts).toEqual(["Book saved successfully!", "Book updated successfully!"]));
    expect(bridge.names().filter((n) => n === "create_document")).toHaveLength(1);
    expect(bridge.calls.filter((c) => c.name === "snapshot_document").map((c) => c.args.id)).toEqual(["n1"]);
  });

  it("saves again into the note a failed first save created", async () => {
    const bridge = backEnd({ failBlockAt: 3 });
    show();
    await chooseMethod(/^Gratitude Journal/);
    titled("Thanks");
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(alerts).toEqual(["Failed to save book"]));
    await waitFor(() => expect(screen.getByRole("button", { name: "Save" })).not.toHaveProperty("disabled", true));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(alerts).toEqual(["Failed to save book", "Book updated successfully!"]));
    expect(bridge.names().filter((n) => n === "create_document")).toHaveLength(1);
  });

  it("asks before replacing written pages, and going back to today's page writes nothing", async () => {
    backEnd();
    show();
    await chooseMethod(/^Worry & Concerns Journal/);
    fireEvent.click(screen.getByRole("button", { name: /^2\s*Right Now/ }));
    expect((screen.getByRole("textbox", { name: "Page title" }) as HTMLInputElement).value).toBe("Right Now");
    fireEvent.click(screen.getByRole("button", { name: "Today" }));
    expect((screen.getByRole("textbox", { name: "Page title" }) as HTMLInputElement).value).toBe("Mon, 5 Jan 2026");
    await chooseMethod(/^Dream Journal/);
    expect(window.confirm).not.toHaveBeenCalled();

    fireEvent.change(screen.getByRole("textbox", { name: "Page text" }), { target: { value: "A house by the sea" } });
    vi.mocked(window.confirm).mockReturnValue(false);
    tab("Templates");
    fireEvent.click(await screen.findByRole("button", { name: /^Travel Journal/ }));
    expect(window.confirm).toHaveBeenCalledWith("This replaces the pages you have already written. Continue?");
    expect(screen.getByRole("heading", { name: "Choose a journal" })).toBeTruthy();
    tab("Chapters");
    expect((screen.getByRole("textbox", { name: "Page text" }) as HTMLTextAreaElement).value).toBe(
      "A house by the sea",
    );
  });

  it("counts the words and pages of the novel outline", async () => {
    backEnd();
    show();
    fireEvent.click(await screen.findByRole("button", { name: "Start Writing" }));
    await waitFor(() => expect(pageRows()).toHaveLength(15));
    expect(screen.getByLabelText("Total Words").textContent).toBe("353");
    expect(screen.getByLabelText("Est. Pages").textContent).toBe("2");
  });
});
