// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { Route, Routes } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDocumentStore, useDocumentStore } from "../stores/documentStore";
import { fakeBridge } from "../testKit/testBridge";
import { pathNow, renderAt, resetPage, setWindowWidth } from "../testKit/testDom";
import { mergeCandidates } from "./panels/MergePicker";
import { markdownFileName, NotePage } from "./NotePage";
import { saveOnLeave } from "./saveOnLeave";
import { block, memoryBackEnd, note, settle, typeInto } from "../testKit/testNotes";

function Page({ path }: { path: string }) {
  return renderAt(
    path,
    <Routes>
      <Route path="/documents/:id" element={<NotePage />} />
      <Route path="/documents" element={<p>All documents</p>} />
    </Routes>,
  );
}

beforeEach(() => {
  setWindowWidth(1400);
});
afterEach(() => {
  resetPage();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const titleField = () => screen.getByRole("textbox", { name: "Title" }) as HTMLInputElement;

describe("opening a note", () => {
  it("shows the title, date, tags, blocks and the links to it", async () => {
    const back = memoryBackEnd(
      [
        note("n1", { title: "Garden", tags: ["home", "spring"], updated_at: "2025-03-05T12:00:00" }),
        note("n2", { title: "" }),
      ],
      [block("a", "heading1", "Beds", 0), block("b", "text", "Plant **beans**", 1)],
      { get_backlinks: [{ id: "n2", title: "", snippet: "see [[Garden]]" }] },
    );
    Page({ path: "/documents/n1" });
    expect(await screen.findByDisplayValue("Garden")).toBeTruthy();
    expect(screen.getByText("Mar 5, 2025 · home, spring")).toBeTruthy();
    expect(document.getElementById("block-b")?.querySelector("strong")?.textContent).toBe("beans");
    // The backlinks arrive after the note itself: wait for them.
    const links = screen.getByRole("button", { name: /Links to this page/ });
    await waitFor(() => expect(links.textContent).toBe("Links to this page1"));
    const backlink = await waitFor(() => {
      const shown = document.querySelector("[data-backlink='n2']");
      expect(shown).toBeTruthy();
      return shown as HTMLElement;
    });
    expect(backlink.textContent).toBe("Untitledsee [[Garden]]");
    fireEvent.click(backlink);
    expect(pathNow()).toBe("/documents/n2");
    await settle();
    expect(back.sent("get_document")).toEqual([{ id: "n1" }, { id: "n2" }]);
  });

  it("asks for the links only once the note's blocks have answered: the back-end answers in turn", async () => {
    const back = memoryBackEnd([note("n1", { title: "Garden" })], [block("a", "text", "Beds", 0)]);
    const releaseBlocks = back.hold("get_document_blocks");
    Page({ path: "/documents/n1" });
    await settle();
    expect(back.sent("get_document_blocks")).toEqual([{ documentId: "n1" }]);
    expect(back.sent("get_backlinks")).toEqual([]);
    expect(back.sent("get_unlinked_mentions")).toEqual([]);
    releaseBlocks();
    await waitFor(() => expect(document.getElementById("block-a")).toBeTruthy());
    await waitFor(() => expect(back.sent("get_unlinked_mentions")).toEqual([{ documentId: "n1" }]));
    expect(back.sent("get_backlinks")).toEqual([{ documentId: "n1" }]);
  });

  it("an id that names no note ends in the empty state", async () => {
    memoryBackEnd([], []);
    Page({ path: "/documents/gone" });
    expect(await screen.findByText("Select a document")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Create new document" }));
    expect(pathNow()).toBe("/documents/new");
  });

  it("opening a note makes one automatic version; opening it again within 300 s makes none", async () => {
    // A note no other test opens: the store remembers its versions for the page's lifetime.
    const back = memoryBackEnd([note("once")], [block("a", "text", "x", 0)]);
    const view = Page({ path: "/documents/once" });
    await screen.findByDisplayValue("Note once");
    await settle();
    view.unmount();
    Page({ path: "/documents/once" });
    await screen.findByDisplayValue("Note once");
    await settle();
    expect(back.sent("snapshot_document")).toEqual([{ id: "once", reason: "edit" }]);
  });
});

describe("leaving the page", () => {
  afterEach(() => {
    Reflect.deleteProperty(document, "visibilityState");
  });

  it.each([
    ["the page goes away", () => window.dispatchEvent(new Event("pagehide"))],
    [
      "the page is hidden",
      () => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      },
    ],
  ])("when %s, a block and a title typed within their quiet time are sent at once", async (_when, leave) => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const stop = saveOnLeave();
    const back = memoryBackEnd([note("n1", { title: "Old" })], [block("a", "text", "", 0)]);
    Page({ path: "/documents/n1" });
    await act(() => vi.advanceTimersByTimeAsync(10));
    // The block first: the title holds the keys when the note opens, and
    // moving them to the block would send a title typed before it at once.
    typeInto("a", "last words");
    fireEvent.change(titleField(), { target: { value: "New title" } });
    fireEvent.change(titleField(), { target: { value: "New title, longer" } });
    act(leave);
    await settle();
    stop();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "last words" }]);
    expect(back.sent("update_document")).toEqual([{ id: "n1", title: "New title, longer" }]);
  });

  it("the desktop window's question is answered once the pending saves are stored, links and version included", async () => {
    const stop = saveOnLeave();
    let store: () => void = () => {};
    const back = memoryBackEnd([note("n1", { title: "Old" })], [block("a", "text", "", 0)], {
      refresh_document_links: () => new Promise<null>((resolve) => (store = () => resolve(null))),
    });
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    await settle();
    typeInto("a", "kept");
    let answered = false;
    void window.__OSTRAVELLIUM_SAVE_PENDING__?.().then(() => (answered = true));
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "kept" }]);
    expect(answered).toBe(false);
    await act(async () => store());
    await settle();
    expect(answered).toBe(true);
    stop();
    expect(window.__OSTRAVELLIUM_SAVE_PENDING__).toBeUndefined();
  });
});

describe("the title", () => {
  it("is saved 400 ms after the last key, exactly as typed", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const back = memoryBackEnd([note("n1", { title: "Old" })], []);
    Page({ path: "/documents/n1" });
    await act(() => vi.advanceTimersByTimeAsync(10));
    fireEvent.change(titleField(), { target: { value: "  New [title] " } });
    await act(() => vi.advanceTimersByTimeAsync(399));
    expect(back.sent("update_document")).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(back.sent("update_document")).toEqual([{ id: "n1", title: "  New [title] " }]);
  });

  it("typed and left within 400 ms is still stored", async () => {
    const back = memoryBackEnd([note("n1", { title: "Old" })], []);
    const view = Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    fireEvent.change(titleField(), { target: { value: "Quick" } });
    view.unmount();
    await settle();
    expect(back.sent("update_document")).toEqual([{ id: "n1", title: "Quick" }]);
  });

  it("wraps in a field of its own height and takes no line breaks, typed or pasted", async () => {
    const back = memoryBackEnd([note("n1", { title: "Old" })], []);
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    expect(titleField().tagName).toBe("TEXTAREA");
    const enter = fireEvent.keyDown(titleField(), { key: "Enter" });
    expect(enter).toBe(false);
    fireEvent.change(titleField(), { target: { value: "Two\nlines\r\n" } });
    fireEvent.blur(titleField());
    await settle();
    expect(back.sent("update_document")).toEqual([{ id: "n1", title: "Twolines" }]);
  });

  it("an empty title is stored empty and the field shows its placeholder", async () => {
    const back = memoryBackEnd([note("n1", { title: "Old" })], []);
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    fireEvent.change(titleField(), { target: { value: "" } });
    fireEvent.blur(titleField());
    await settle();
    expect(back.sent("update_document")).toEqual([{ id: "n1", title: "" }]);
    expect(titleField().placeholder).toBe("Untitled");
  });
});

describe("the header's Saved", () => {
  it("says Saved once a block's text is stored", async () => {
    memoryBackEnd([note("n1", { title: "Old" })], [block("a", "text", "", 0)]);
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    expect(screen.queryByText(/^Saved /)).toBeNull();
    typeInto("a", "stored");
    fireEvent.blur(document.querySelector("[data-block-input]") as HTMLElement);
    expect(await screen.findByText(/^Saved /)).toBeTruthy();
  });

  it("shows no save made before the note was opened, another note's included", async () => {
    memoryBackEnd([note("n1", { title: "Old" })], [block("a", "text", "", 0)]);
    act(() => useDocumentStore.getState().markSaved());
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Old");
    expect(useDocumentStore.getState().lastSaved).not.toBeNull();
    expect(screen.queryByText(/^Saved /)).toBeNull();
  });
});

describe("actions", () => {
  it("the merge picker never offers this note and offers at most 30", () => {
    const many = Array.from({ length: 40 }, (_, i) => note(`m${i}`, { title: `Match ${i}` }));
    const found = mergeCandidates([note("self", { title: "Match self" }), ...many], "self", "match");
    expect(found).toHaveLength(30);
    expect(found.some((doc) => doc.id === "self")).toBe(false);
    expect(mergeCandidates([note("a", { title: "" })], "x", "untitled").map((d) => d.id)).toEqual(["a"]);
    expect(markdownFileName("")).toBe("untitled.md");
    expect(markdownFileName("Plan")).toBe("Plan.md");
  });

  it("merging asks first, then opens the target; a refusal shows its message", async () => {
    const back = memoryBackEnd([note("n1", { title: "Source" }), note("n2", { title: "Target" })], [], {
      merge_documents: () => {
        throw "Restore both notes from the trash before merging.";
      },
    });
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(true);
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Source");
    fireEvent.click(screen.getByRole("button", { name: "Merge this note into another" }));
    const list = screen.getByRole("textbox", { name: "Find the note to merge into" }).parentElement as HTMLElement;
    expect(
      within(list)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Target"]);
    fireEvent.click(within(list).getByRole("button", { name: "Target" }));
    await settle();
    expect(confirm).toHaveBeenCalledWith(
      "Append this note's blocks to “Target” and move it to the trash? You can restore it afterwards.",
    );
    expect(back.sent("merge_documents")).toEqual([{ sourceId: "n1", targetId: "n2" }]);
    expect(alert).toHaveBeenCalledWith("Restore both notes from the trash before merging.");
    expect(pathNow()).toBe("/documents/n1");
  });

  it("Ctrl+S downloads the note's Markdown; with no note open it does nothing", async () => {
    const back = memoryBackEnd([note("n1", { title: "Plan" })], [], { export_document_to_markdown: "# Plan\n" });
    const made: Blob[] = [];
    const names: string[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      made.push(blob);
      return "blob:x";
    });
    URL.revokeObjectURL = vi.fn();
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    const view = Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Plan");
    fireEvent.keyDown(document, { key: "s", ctrlKey: true });
    await waitFor(() => expect(names).toEqual(["Plan.md"]));
    expect(made[0]?.type).toBe("text/markdown");
    expect(await made[0]?.text()).toBe("# Plan\n");
    view.unmount();

    memoryBackEnd([], [], { export_document_to_markdown: "x" });
    Page({ path: "/documents/none" });
    await screen.findByText("Select a document");
    fireEvent.keyDown(document, { key: "s", ctrlKey: true });
    await settle();
    expect(names).toEqual(["Plan.md"]);
    expect(back.sent("export_document_to_markdown")).toEqual([{ id: "n1" }]);
  });

  it("a failed export downloads nothing and is logged with its failure", async () => {
    memoryBackEnd([note("n1", { title: "Plan" })], [], {
      export_document_to_markdown: () => {
        throw "Document not found";
      },
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Plan");
    const button = screen.getByRole("button", { name: "Export to Markdown" });
    fireEvent.click(button);
    await waitFor(() => expect(logged).toHaveBeenCalledWith("Failed to export:", "Document not found"));
    expect(click).not.toHaveBeenCalled();
    await waitFor(() => expect(button).toHaveProperty("disabled", false));
  });

  it("trash asks first and goes back to the notes", async () => {
    const back = memoryBackEnd([note("n1")], [], { trash_document: null });
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Note n1");
    const trash = screen.getByRole("button", { name: "Move this document to the trash" });
    fireEvent.click(trash);
    await settle();
    expect(back.sent("trash_document")).toEqual([]);
    fireEvent.click(trash);
    await settle();
    expect(confirm).toHaveBeenLastCalledWith("Move this document to the trash? You can restore it later.");
    expect(back.sent("trash_document")).toEqual([{ id: "n1" }]);
    expect(pathNow()).toBe("/documents");
  });

  it("the word goal is kept in the property goal; 0 removes it", async () => {
    const back = memoryBackEnd(
      [note("n1", { properties: { status: "draft" } })],
      [block("a", "text", "one two three", 0)],
    );
    const prompt = vi
      .spyOn(window, "prompt")
      .mockReturnValueOnce("12abc")
      .mockReturnValueOnce("4")
      .mockReturnValueOnce("0");
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Note n1");
    fireEvent.click(screen.getByRole("button", { name: "Goal" }));
    expect(prompt).toHaveBeenCalledWith("Word goal for this note (0 clears it)", "500");
    await settle();
    expect(back.sent("update_document")).toEqual([{ id: "n1", properties: { status: "draft", goal: 12 } }]);
    expect(screen.getByText("9 words to go · 25%")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Goal" }));
    await settle();
    expect(screen.getByText("1 word to go · 75%")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Goal" }));
    await settle();
    expect(prompt).toHaveBeenLastCalledWith("Word goal for this note (0 clears it)", "4");
    expect(back.sent("update_document")[2]).toEqual({ id: "n1", properties: { status: "draft" } });
  });
});

describe("the word goal's place", () => {
  it("a new goal keeps the property where it stands; a text goal is none and the prompt suggests 500", async () => {
    const back = memoryBackEnd(
      [note("n1", { properties: { goal: "300", status: "draft" } })],
      [block("a", "text", "one two", 0)],
    );
    const prompt = vi.spyOn(window, "prompt").mockReturnValue("40");
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Note n1");
    expect(screen.queryByRole("progressbar")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Goal" }));
    expect(prompt).toHaveBeenCalledWith("Word goal for this note (0 clears it)", "500");
    await settle();
    const sent = back.sent("update_document")[0]?.properties;
    expect(JSON.stringify(sent)).toBe('{"goal":40,"status":"draft"}');
    expect(screen.getByText("38 words to go · 5%")).toBeTruthy();
  });
});

describe("the template chooser", () => {
  it("creates a note from the chosen template and opens it", async () => {
    const back = memoryBackEnd([], [], {
      create_document: ({ title }: Record<string, unknown>) => note("made", { title: title as string }),
    });
    Page({ path: "/documents/new" });
    expect(await screen.findByText("Choose a template to get started")).toBeTruthy();
    fireEvent.click(
      within(screen.getByRole("group", { name: "Template categories" })).getByRole("button", { name: "Game Dev" }),
    );
    const cards = document.querySelectorAll("[data-template]");
    expect(Array.from(cards).map((c) => c.getAttribute("data-template"))).toEqual(["gdd_master"]);
    fireEvent.click(cards[0] as HTMLElement);
    await settle();
    expect(back.sent("create_document")).toEqual([
      { title: "Game Design Document", folderId: null, templateId: "gdd_master" },
    ]);
    expect(pathNow()).toBe("/documents/made");
  });

  it("a failed creation keeps the chooser and shows the store's error; Start Blank sends no template", async () => {
    let refuse = true;
    const back = memoryBackEnd([], [], {
      create_document: () => {
        if (refuse) throw "disk full";
        return note("blank", { title: "Untitled" });
      },
    });
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    Page({ path: "/documents/new" });
    await screen.findByText("Create a new document");
    fireEvent.click(document.querySelector("[data-template='meeting']") as HTMLElement);
    await waitFor(() => expect(alert).toHaveBeenCalledWith("Failed to create document: disk full"));
    expect(screen.getByText("Create a new document")).toBeTruthy();
    refuse = false;
    fireEvent.click(screen.getByRole("button", { name: "Start Blank" }));
    await settle();
    expect(back.sent("create_document")[1]).toEqual({ title: "Untitled", folderId: null, templateId: "" });
    expect(pathNow()).toBe("/documents/blank");
  });

  it("Back to Documents only hides the chooser", async () => {
    memoryBackEnd([], []);
    Page({ path: "/documents/new" });
    fireEvent.click(await screen.findByRole("button", { name: "← Back to Documents" }));
    expect(screen.getByText("Select a document")).toBeTruthy();
    expect(pathNow()).toBe("/documents/new");
  });
});

describe("a note that is not the one the route names", () => {
  it("is not shown when its answer comes late", async () => {
    const bridge = fakeBridge({
      get_document: ({ id }: Record<string, unknown>) => note(id as string),
      get_document_blocks: [],
    });
    const store = createDocumentStore({ call: bridge.call });
    await store.getState().loadDocument("other");
    memoryBackEnd([note("n1", { title: "Wanted" })], []);
    useDocumentStore.setState({ currentDocument: store.getState().currentDocument });
    Page({ path: "/documents/n1" });
    expect(await screen.findByDisplayValue("Wanted")).toBeTruthy();
    expect(screen.queryByDisplayValue("Note other")).toBeNull();
  });
});

describe("the links to this page", () => {
  it("says there are none only once the list has been read, never before its answer or after a failure", async () => {
    let answer: (list: unknown[]) => void = () => {};
    memoryBackEnd([note("n1", { title: "Lonely" })], [], {
      get_backlinks: () => new Promise((resolve) => (answer = resolve)),
    });
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Lonely");
    await settle();
    expect(screen.queryByText("No other documents link to this page yet.")).toBeNull();
    await act(async () => answer([]));
    expect(await screen.findByText("No other documents link to this page yet.")).toBeTruthy();
  });

  it("a failed read shows no sentence and no count", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    memoryBackEnd([note("n1", { title: "Lonely" })], [], {
      get_backlinks: () => {
        throw "Failed to get backlinks: database is locked";
      },
    });
    Page({ path: "/documents/n1" });
    await screen.findByDisplayValue("Lonely");
    await settle();
    expect(screen.queryByText("No other documents link to this page yet.")).toBeNull();
    expect(screen.getByRole("button", { name: /Links to this page/ }).textContent).toBe("Links to this page");
  });
});
