// @vitest-environment jsdom
import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDocumentStore } from "../../stores/documentStore";
import type { Block, Document } from "../../backend/records";
import { pathNow, renderAt, resetPage } from "../../testKit/testDom";
import { BlockEditor } from "./BlockEditor";
import { block, blockInput, memoryBackEnd, note, pressKey, settle, typeInto } from "../../testKit/testNotes";

function Editor({ initial, onSplit }: { initial: Block[]; onSplit?: (id: string) => void }) {
  const [blocks, setBlocks] = useState(initial);
  return <BlockEditor documentId="n1" blocks={blocks} onChange={setBlocks} onSplit={onSplit} />;
}

const docs: Document[] = [
  note("n1", { title: "Here" }),
  note("n2", { title: "Project Plan" }),
  note("n3", { title: "Projects" }),
];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  useDocumentStore.setState({ documents: docs });
});
afterEach(() => {
  resetPage();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const texts = () =>
  Array.from(document.querySelectorAll("[data-block-input]")).map((el) => el.getAttribute("data-block-input"));

describe("saving block text", () => {
  it("two blocks typed within 400 ms save each after its own quiet time, links and a version after each", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0), block("b", "text", "", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    typeInto("a", "first");
    await act(() => vi.advanceTimersByTimeAsync(200));
    typeInto("b", "second");
    await act(() => vi.advanceTimersByTimeAsync(199));
    // Focusing b took the focus from a, which sends a's text at once.
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "first" }]);
    await act(() => vi.advanceTimersByTimeAsync(201));
    expect(back.sent("update_block")).toEqual([
      { id: "a", content: "first" },
      { id: "b", content: "second" },
    ]);
    // The automatic version is the store's to hold back; the text and the links go with every save.
    const chain = back.ipc.names().filter((n) => n === "update_block" || n === "refresh_document_links");
    expect(chain).toEqual(["update_block", "refresh_document_links", "update_block", "refresh_document_links"]);
  });

  it("leaving the note at once still saves what was typed", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    const view = renderAt("/documents/n1", <Editor initial={back.blocks} />);
    typeInto("a", "quick");
    view.unmount();
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "quick" }]);
  });

  it("editing a block that shows a mention and bold text keeps the target and the markers", async () => {
    const stored = "Meet @[Project Plan](doc:n2) **today**";
    const back = memoryBackEnd(docs, [block("a", "text", stored, 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    expect(blockInput("a").textContent).toBe("Meet @Project Plan today");
    act(() => blockInput("a").focus());
    expect(blockInput("a").textContent).toBe(stored);
    typeInto("a", `${stored}!`);
    act(() => blockInput("a").blur());
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: `${stored}!` }]);
    expect(blockInput("a").querySelector("[data-doc-id]")?.getAttribute("data-doc-id")).toBe("n2");
    expect(blockInput("a").querySelector("strong")?.textContent).toBe("today");
  });
});

describe("handing typed text to the page", () => {
  function Page({ initial, changes }: { initial: Block[]; changes: Block[][] }) {
    const [blocks, setBlocks] = useState(initial);
    const [, setTick] = useState(0);
    return (
      <>
        <button type="button" onClick={() => setTick((tick) => tick + 1)}>
          Show again
        </button>
        <BlockEditor
          documentId="n1"
          blocks={blocks}
          onChange={(next) => {
            changes.push(next);
            setBlocks(next);
          }}
        />
      </>
    );
  }

  it("comes once typing pauses, at once when the block loses the focus, and outlives the page showing its older list", async () => {
    vi.useFakeTimers({
      toFake: ["setTimeout", "clearTimeout", "Date", "requestAnimationFrame", "cancelAnimationFrame"],
    });
    const back = memoryBackEnd(docs, [block("a", "text", "", 0), block("b", "text", "", 1)]);
    const changes: Block[][] = [];
    renderAt("/documents/n1", <Page initial={back.blocks} changes={changes} />);
    typeInto("a", "fa");
    await act(() => vi.advanceTimersByTimeAsync(150));
    typeInto("a", "fast");
    await act(() => vi.advanceTimersByTimeAsync(150));
    // Each key starts the pause again.
    expect(changes).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(150));
    expect(changes.map((list) => list[0]?.content)).toEqual(["fast"]);

    typeInto("a", "faster");
    fireEvent.click(screen.getByRole("button", { name: "Show again" }));
    act(() => blockInput("a").blur());
    expect(changes.map((list) => list[0]?.content)).toEqual(["fast", "faster"]);
    expect(blockInput("a").textContent).toBe("faster");
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(changes).toHaveLength(2);
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "faster" }]);
  });
});

describe("keys in a block", () => {
  it("Backspace in the only block does nothing; in an empty second block it deletes it and focuses the first", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    const view = renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "Backspace");
    await settle();
    expect(back.sent("delete_block")).toEqual([]);
    view.unmount();

    const two = memoryBackEnd(docs, [block("a", "text", "keep", 0), block("b", "text", "", 1)]);
    renderAt("/documents/n1", <Editor initial={two.blocks} />);
    act(() => blockInput("b").focus());
    pressKey("b", "Backspace");
    await settle();
    expect(two.sent("delete_block")).toEqual([{ id: "b" }]);
    expect(texts()).toEqual(["a"]);
    expect(document.activeElement).toBe(blockInput("a"));
  });

  it("Enter adds a text block after this one, focuses it and stores the order shown", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "one", 0), block("b", "text", "two", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "Enter");
    await settle();
    expect(back.sent("create_block")).toEqual([
      { documentId: "n1", blockType: "text", content: "", position: 1, parentId: null },
    ]);
    expect(texts()).toEqual(["a", "new1", "b"]);
    // The new order is stored in one call, not one update per block that moved.
    expect(back.sent("reorder_blocks")).toEqual([{ documentId: "n1", blockIds: ["a", "new1", "b"] }]);
    expect(back.sent("update_block")).toEqual([]);
    expect(document.activeElement).toBe(blockInput("new1"));
    expect(back.blocks.sort((x, y) => x.position - y.position).map((b) => b.id)).toEqual(["a", "new1", "b"]);
  });

  it("the block Enter makes takes the focus at once; what is typed before the answer is kept and saved under its stored id", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "Hello", 0), block("b", "text", "end", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    const answer = back.hold("create_block");
    pressKey("a", "Enter");
    const made = document.activeElement as HTMLElement;
    expect(made.getAttribute("data-block-input")).not.toBe("a");
    expect(texts()).toEqual(["a", made.getAttribute("data-block-input"), "b"]);
    made.textContent = "World";
    fireEvent.input(made);
    // Enter again before any answer: a third block, also focused at once.
    pressKey(made.getAttribute("data-block-input") as string, "Enter");
    const third = document.activeElement as HTMLElement;
    third.textContent = "Again";
    fireEvent.input(third);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(back.sent("update_block")).toEqual([]);
    expect(back.sent("reorder_blocks")).toEqual([]);

    answer();
    await settle();
    expect(texts()).toEqual(["a", "new1", "new2", "b"]);
    // The element typed into is the same one, still focused, holding what was typed.
    expect(blockInput("new1")).toBe(made);
    expect(document.activeElement).toBe(third);
    expect(back.sent("update_block")).toEqual([
      { id: "new1", content: "World" },
      { id: "new2", content: "Again" },
    ]);
    expect(back.sent("reorder_blocks")).toEqual([{ documentId: "n1", blockIds: ["a", "new1", "new2", "b"] }]);
    expect(back.blocks.sort((x, y) => x.position - y.position).map((b) => [b.id, b.content])).toEqual([
      ["a", "Hello"],
      ["new1", "World"],
      ["new2", "Again"],
      ["b", "end"],
    ]);
  });

  it("a type chosen and text typed before the new block is stored are both kept, the type first", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "Plain", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    const answer = back.hold("create_block");
    pressKey("a", "Enter");
    const local = (document.activeElement as HTMLElement).getAttribute("data-block-input") as string;
    pressKey(local, "/");
    typeInto(local, "/heading1");
    pressKey(local, "Enter");
    typeInto(local, "Findings");
    // The text's quiet time passes while the block is still being made.
    await act(() => vi.advanceTimersByTimeAsync(1000));
    answer();
    await settle();
    expect(back.sent("update_block")).toEqual([
      { id: "new1", blockType: "heading1", content: "" },
      { id: "new1", content: "Findings" },
    ]);
    expect(back.blocks.find((b) => b.id === "new1")).toMatchObject({ block_type: "heading1", content: "Findings" });
  });

  it("a block's next write is sent only once the one before it is answered", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    const answer = back.hold("update_block");
    typeInto("a", "first");
    act(() => blockInput("a").blur());
    typeInto("a", "first and second");
    act(() => blockInput("a").blur());
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "first" }]);
    answer();
    await settle();
    expect(back.sent("update_block")).toEqual([
      { id: "a", content: "first" },
      { id: "a", content: "first and second" },
    ]);
    expect(back.blocks[0]?.content).toBe("first and second");
  });

  it("a block the back-end refuses to make goes again, and nothing is sent for it", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const back = memoryBackEnd(docs, [block("a", "text", "one", 0)], {
      create_block: () => {
        throw "Failed to create block: disk full";
      },
    });
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "Enter");
    const made = document.activeElement as HTMLElement;
    made.textContent = "lost";
    fireEvent.input(made);
    await settle();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(texts()).toEqual(["a"]);
    expect(back.sent("update_block")).toEqual([]);
    expect(console.error).toHaveBeenCalledWith("Failed to add block:", "Failed to create block: disk full");
  });

  it("Enter while a picker offers nothing still adds a block; Shift+Enter does not", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "@");
    typeInto("a", "@zzz");
    expect(screen.getByText("No documents found")).toBeTruthy();
    pressKey("a", "Enter", { shiftKey: true });
    await settle();
    expect(back.sent("create_block")).toEqual([]);
    pressKey("a", "Enter");
    await settle();
    expect(back.sent("create_block")).toHaveLength(1);
  });

  it.each([
    ["Enter takes the first option", "ask @proj", [], "ask @[Project Plan](doc:n2)"],
    ["ArrowDown twice, then Enter", "ask @proj", ["ArrowDown", "ArrowDown"], "ask @[Projects](doc:n3)"],
    [
      "ArrowDown stops at the last option",
      "ask @proj",
      ["ArrowDown", "ArrowDown", "ArrowDown"],
      "ask @[Projects](doc:n3)",
    ],
    ["ArrowUp from none picks the last", "ask @proj", ["ArrowUp"], "ask @[Projects](doc:n3)"],
    ["the page picker's notes, then Create", "see [[proj", ["ArrowDown", "ArrowDown", "ArrowDown"], "see [[proj]]"],
    ["the page picker's second note", "see [[proj", ["ArrowDown", "ArrowDown"], "see [[Projects]]"],
  ])("in a picker, %s", async (_, typed, arrows, written) => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0), block("b", "text", "next", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    if (typed.includes("@")) pressKey("a", "@");
    typeInto("a", typed);
    for (const arrow of arrows) pressKey("a", arrow);
    expect(document.activeElement).toBe(blockInput("a"));
    const chosen = blockInput("a").getAttribute("aria-activedescendant");
    if (arrows.length > 0)
      expect(chosen && document.getElementById(chosen)?.getAttribute("aria-selected")).toBe("true");
    else expect(chosen).toBeNull();
    pressKey("a", "Enter");
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: written }]);
    expect(back.sent("create_block")).toEqual([]);
    expect(screen.queryByRole("listbox", { name: "Link picker" })).toBeNull();
  });

  it("ArrowUp and ArrowDown move between blocks", () => {
    memoryBackEnd(docs, [block("a", "text", "one", 0), block("b", "text", "two", 1)]);
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "one", 0), block("b", "text", "two", 1)]} />);
    act(() => blockInput("a").focus());
    pressKey("a", "ArrowDown");
    expect(document.activeElement).toBe(blockInput("b"));
    pressKey("b", "ArrowUp");
    expect(document.activeElement).toBe(blockInput("a"));
  });

  it.each([
    [
      "a table",
      block("t", "table", "", 1, { table: { columns: ["Name"], rows: [["x"]], header: true } }),
      "Column 1 name",
    ],
    ["an empty video", block("v", "video", "", 1), "Paste YouTube or Vimeo URL..."],
    ["a gallery", block("g", "gallery", "", 1), "Image URLs"],
    ["a nested page", block("p", "text", "[[page:n2]]", 1), null],
  ])("ArrowDown and ArrowUp reach %s", (_, neighbour, label) => {
    const list = [block("a", "text", "one", 0), neighbour, block("c", "text", "three", 2)];
    memoryBackEnd(docs, list);
    renderAt("/documents/n1", <Editor initial={list} />);
    act(() => blockInput("a").focus());
    pressKey("a", "ArrowDown");
    const reached = document.activeElement as HTMLElement;
    expect(document.getElementById(`block-${neighbour.id}`)?.contains(reached)).toBe(true);
    if (label) expect(reached.getAttribute("aria-label")).toBe(label);
    act(() => blockInput("c").focus());
    pressKey("c", "ArrowUp");
    expect(document.activeElement).toBe(reached);
  });
});

describe("the block menu and the link pickers", () => {
  it('"/" in the middle of the text and a choice keep only the text before the last "/"', async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "/");
    typeInto("a", "a/b Big title /head");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual([
      "Heading 1Large section heading",
      "Heading 2Medium section heading",
      "Heading 3Small section heading",
    ]);
    pressKey("a", "Enter");
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", blockType: "heading1", content: "a/b Big title" }]);
    expect(blockInput("a").textContent).toBe("a/b Big title");
    expect(screen.queryByRole("listbox")).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(back.sent("update_block")).toHaveLength(1);
  });

  it("the menu closes when its filter matches nothing or holds a blank, and Enter then adds a block; Escape closes it", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "/");
    typeInto("a", "/zzz");
    expect(screen.queryByRole("listbox")).toBeNull();
    typeInto("a", "either /or ");
    pressKey("a", "/");
    typeInto("a", "either /or /to");
    expect(screen.getByRole("listbox", { name: "Blocks" })).toBeTruthy();
    typeInto("a", "either /or /to do");
    expect(screen.queryByRole("listbox")).toBeNull();
    pressKey("a", "Enter");
    await settle();
    expect(back.sent("update_block").filter((call) => "blockType" in call)).toEqual([]);
    expect(back.sent("create_block")).toHaveLength(1);

    act(() => blockInput("a").focus());
    typeInto("a", "");
    pressKey("a", "/");
    typeInto("a", "/");
    expect(screen.getByRole("listbox", { name: "Blocks" })).toBeTruthy();
    pressKey("a", "Escape");
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it.each([
    ["docs", false],
    ["https:/", false],
    ["", true],
    ["Plan ", true],
    ["line\n", true],
  ])('a "/" typed after %j opens the menu: %s', (before, opens) => {
    memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "", 0)]} />);
    typeInto("a", before);
    pressKey("a", "/");
    typeInto("a", `${before}/`);
    expect(screen.queryByRole("listbox", { name: "Blocks" }) !== null).toBe(opens);
  });

  it("a block turned into a table is stored with the default table, which it shows", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "/");
    typeInto("a", "/table");
    pressKey("a", "Enter");
    await settle();
    const table = { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true };
    expect(back.sent("update_block")).toEqual([{ id: "a", blockType: "table", content: "", props: { table } }]);
    expect(back.sent("get_table_data")).toEqual([]);
    expect(screen.getByText("1 × 2")).toBeTruthy();
    expect(screen.getByRole("textbox", { name: "Column 2 name" })).toBeTruthy();
  });

  it("a table edited while its type change is unanswered is stored after it", async () => {
    const tables: unknown[] = [];
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)], {
      set_table_data: (args: Record<string, unknown>) => {
        tables.push(args);
        return { ...block(String(args.blockId), "table", "", 0), props: { table: args.table } };
      },
    });
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    const answer = back.hold("update_block");
    pressKey("a", "/");
    typeInto("a", "/table");
    pressKey("a", "Enter");
    fireEvent.change(screen.getByRole("textbox", { name: "Row 1, Column 1" }), { target: { value: "Beans" } });
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(tables).toEqual([]);
    answer();
    await settle();
    expect(back.ipc.names().filter((n) => n === "update_block" || n === "set_table_data")).toEqual([
      "update_block",
      "set_table_data",
    ]);
    expect(tables).toMatchObject([{ blockId: "a", table: { rows: [["Beans", ""]] } }]);
  });

  it("the mention picker writes a mention and saves at once", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    pressKey("a", "@");
    typeInto("a", "ask @proj");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["Project Plan", "Projects"]);
    fireEvent.click(screen.getByRole("option", { name: "Project Plan" }));
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "ask @[Project Plan](doc:n2)" }]);
    expect(blockInput("a").textContent).toBe("ask @[Project Plan](doc:n2)");
  });

  it("two brackets open the page picker; Create writes a wiki link to the lower-cased query", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    typeInto("a", "see [[My Page");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(['Create "my page"']);
    fireEvent.click(screen.getByRole("option", { name: 'Create "my page"' }));
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "see [[my page]]" }]);
    expect(back.sent("create_document")).toEqual([]);
  });

  it("the page picker closes once its text is no longer a link being typed", () => {
    memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "", 0)]} />);
    typeInto("a", "see [[Proj");
    expect(screen.getByRole("listbox", { name: "Link picker" })).toBeTruthy();
    typeInto("a", "see [[Proj]]");
    expect(screen.queryByRole("listbox", { name: "Link picker" })).toBeNull();
    typeInto("a", "see [[Pro");
    expect(screen.getByRole("listbox", { name: "Link picker" })).toBeTruthy();
    typeInto("a", "see Pro");
    expect(screen.queryByRole("listbox", { name: "Link picker" })).toBeNull();
  });

  it("a chosen page writes a wiki link to its title", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    typeInto("a", "[[done]] and [[proj");
    fireEvent.click(screen.getByRole("option", { name: "Projects" }));
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "[[done]] and [[Projects]]" }]);
  });
});

describe("rows", () => {
  it("a task's box stores the opposite state with the text; done tasks are struck through", async () => {
    const back = memoryBackEnd(docs, [block("a", "task", "Call Ada", 0, { completed: false, extra: 1 })]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    fireEvent.click(screen.getByRole("checkbox", { name: "Call Ada" }));
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "Call Ada", props: { completed: true } }]);
    expect(blockInput("a").className).toContain("line-through");
  });

  it("a nested page starts with the block's text and type; the block becomes its link, saved at once, and the page opens", async () => {
    const back = memoryBackEnd(docs, [block("a", "quote", "Words to **keep**", 0), block("first", "text", "", 0)], {
      create_document: () => note("page1", { title: "New Nested Page" }),
      get_document_blocks: (args: Record<string, unknown>) =>
        args.documentId === "page1" ? [{ ...block("first", "text", "", 0), document_id: "page1" }] : [],
    });
    renderAt("/documents/n1", <Editor initial={back.blocks.slice(0, 1)} />);
    fireEvent.click(screen.getByRole("button", { name: "Create nested page" }));
    await settle();
    expect(back.sent("create_document")).toEqual([{ title: "New Nested Page", folderId: null, templateId: "" }]);
    expect(back.sent("update_block")).toEqual([
      { id: "first", blockType: "quote", content: "Words to **keep**", props: {} },
      { id: "a", content: "[[page:page1]]" },
    ]);
    expect(pathNow()).toBe("/documents/page1");
    expect(screen.getByText("Nested Page")).toBeTruthy();
  });

  it("when the nested page cannot take the text, the block keeps it", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const back = memoryBackEnd(docs, [block("a", "text", "precious", 0)], {
      create_document: () => note("page1", { title: "New Nested Page" }),
      get_document_blocks: () => {
        throw "Failed to get blocks: disk error";
      },
    });
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    fireEvent.click(screen.getByRole("button", { name: "Create nested page" }));
    await settle();
    expect(back.sent("update_block")).toEqual([]);
    expect(blockInput("a").textContent).toBe("precious");
    expect(pathNow()).toBe("/documents/n1");
    expect(console.error).toHaveBeenCalledWith("Failed to create nested page:", "Failed to get blocks: disk error");
  });

  it("a block is moved to another note: made there at the top, deleted here", async () => {
    const back = memoryBackEnd(docs, [block("a", "quote", "wise words", 0), block("b", "text", "stays", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    fireEvent.click(screen.getAllByRole("button", { name: "Copy to another document" })[0] as HTMLElement);
    const dialog = screen.getByRole("dialog", { name: "Copy Block" });
    expect(Array.from(dialog.querySelectorAll("option")).map((o) => o.textContent)).toEqual([
      "Choose a document...",
      "Here",
      "Project Plan",
      "Projects",
    ]);
    fireEvent.change(dialog.querySelector("select") as HTMLSelectElement, { target: { value: "n3" } });
    fireEvent.click(screen.getByRole("button", { name: "Copy" }));
    await settle();
    expect(back.sent("create_block")).toEqual([
      { documentId: "n3", blockType: "quote", content: "wise words", position: 0, parentId: null },
    ]);
    expect(back.sent("delete_block")).toEqual([]);
    expect(texts()).toEqual(["a", "b"]);
  });

  it("the split button asks the page with the block id", () => {
    memoryBackEnd(docs, [block("a", "text", "x", 0)]);
    const split = vi.fn();
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "x", 0)]} onSplit={split} />);
    fireEvent.click(
      screen.getByRole("button", { name: "Split here: move this block and everything after it into a new note" }),
    );
    expect(split).toHaveBeenCalledWith("a");
  });

  it("a row's buttons keep their names always and hold their icons while the row is hovered or holds the focus", () => {
    memoryBackEnd(docs, [block("a", "text", "one", 0), block("b", "text", "two", 1)]);
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "one", 0), block("b", "text", "two", 1)]} />);
    const row = (id: string) => document.getElementById(`block-${id}`) as HTMLElement;
    const add = (id: string) => row(id).querySelector("button[aria-label='Add block below']") as HTMLElement;
    const icons = (id: string) => row(id).querySelectorAll("button svg").length;
    expect([icons("a"), icons("b")]).toEqual([0, 0]);
    expect(screen.getAllByRole("button", { name: "Delete block" })).toHaveLength(2);

    fireEvent.mouseEnter(row("a"));
    expect([icons("a"), icons("b")]).toEqual([4, 0]);
    fireEvent.mouseLeave(row("a"));
    expect(icons("a")).toBe(0);

    // The focus passing from the text to the row's own button keeps the icons; leaving the row drops them.
    act(() => blockInput("b").focus());
    expect(icons("b")).toBe(4);
    act(() => add("b").focus());
    expect([icons("b"), document.activeElement]).toEqual([4, add("b")]);
    act(() => blockInput("a").focus());
    expect([icons("a"), icons("b")]).toEqual([4, 0]);
  });

  it("an empty note offers the first block", async () => {
    const back = memoryBackEnd(docs, []);
    renderAt("/documents/n1", <Editor initial={[]} />);
    expect(screen.getByText("Press Enter to start typing")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Create first block" }));
    await settle();
    expect(back.sent("create_block")).toEqual([
      { documentId: "n1", blockType: "text", content: "", position: 0, parentId: null },
    ]);
    expect(texts()).toEqual(["new1"]);
  });
});

describe("reordering and formatting", () => {
  function dataTransfer() {
    const data = new Map<string, string>();
    return {
      setData: (type: string, value: string) => data.set(type, value),
      getData: (type: string) => data.get(type) ?? "",
      effectAllowed: "",
    };
  }

  it("a block dragged down lands after the target and every position is stored in order", async () => {
    const back = memoryBackEnd(docs, [
      block("a", "text", "A", 0),
      block("b", "text", "B", 1),
      block("c", "text", "C", 2),
    ]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    const handle = document.querySelector("#block-a [title='Drag to reorder']") as HTMLElement;
    const transfer = dataTransfer();
    fireEvent.dragStart(handle, { dataTransfer: transfer });
    expect(transfer.getData("text/plain")).toBe("a");
    fireEvent.dragOver(document.getElementById("block-c") as HTMLElement, { dataTransfer: transfer });
    expect(document.getElementById("block-c")?.className).toContain("border-electric-blue");
    fireEvent.drop(document.getElementById("block-c") as HTMLElement, { dataTransfer: transfer });
    await settle();
    expect(texts()).toEqual(["b", "c", "a"]);
    expect(back.sent("reorder_blocks")).toEqual([{ documentId: "n1", blockIds: ["b", "c", "a"] }]);
    expect(back.blocks.sort((x, y) => x.position - y.position).map((b) => b.id)).toEqual(["b", "c", "a"]);
  });

  it("a block moved down and back up before the first order is answered is stored back in its place", async () => {
    const back = memoryBackEnd(docs, [
      block("a", "text", "A", 0),
      block("b", "text", "B", 1),
      block("c", "text", "C", 2),
    ]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    const answer = back.hold("reorder_blocks");
    pressKey("a", "ArrowDown", { altKey: true, shiftKey: true });
    expect(texts()).toEqual(["b", "a", "c"]);
    pressKey("a", "ArrowUp", { altKey: true, shiftKey: true });
    expect(texts()).toEqual(["a", "b", "c"]);
    answer();
    await settle();
    expect(back.sent("reorder_blocks")).toEqual([
      { documentId: "n1", blockIds: ["b", "a", "c"] },
      { documentId: "n1", blockIds: ["a", "b", "c"] },
    ]);
    expect(back.blocks.sort((x, y) => x.position - y.position).map((b) => b.id)).toEqual(["a", "b", "c"]);
  });

  it("dropping a block on itself does nothing", async () => {
    const back = memoryBackEnd(docs, [block("a", "text", "A", 0), block("b", "text", "B", 1)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    const transfer = dataTransfer();
    fireEvent.dragStart(document.querySelector("#block-b [title='Drag to reorder']") as HTMLElement, {
      dataTransfer: transfer,
    });
    fireEvent.drop(document.getElementById("block-b") as HTMLElement, { dataTransfer: transfer });
    await settle();
    expect(back.sent("update_block")).toEqual([]);
    expect(back.sent("reorder_blocks")).toEqual([]);
  });

  it("the selection toolbar wraps the selected text in the format's markers, as if typed", async () => {
    // The page places the bar from the selection's rectangle, which the test's DOM does not measure.
    Range.prototype.getBoundingClientRect = () => ({ top: 200, left: 300, width: 40, height: 20 }) as DOMRect;
    const back = memoryBackEnd(docs, [block("a", "text", "make this loud", 0)]);
    renderAt("/documents/n1", <Editor initial={back.blocks} />);
    act(() => blockInput("a").focus());
    const range = document.createRange();
    const text = blockInput("a").firstChild as Text;
    range.setStart(text, 10);
    range.setEnd(text, 14);
    act(() => {
      document.getSelection()?.removeAllRanges();
      document.getSelection()?.addRange(range);
      document.dispatchEvent(new Event("selectionchange"));
    });
    const bar = screen.getByRole("toolbar", { name: "Format the selection" });
    expect([bar.style.top, bar.style.left]).toEqual(["152px", "220px"]);
    expect(Array.from(bar.querySelectorAll("button")).map((b) => b.title)).toEqual([
      "Bold",
      "Italic",
      "Underline",
      "Strikethrough",
      "Highlight",
      "Code",
      "Superscript (^text^)",
      "Subscript (~text~)",
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Highlight" }));
    expect(blockInput("a").textContent).toBe("make this ==loud==");
    act(() => blockInput("a").blur());
    await settle();
    expect(back.sent("update_block")).toEqual([{ id: "a", content: "make this ==loud==" }]);
    expect(blockInput("a").querySelector("mark")?.textContent).toBe("loud");
  });
});

describe("the in-note search", () => {
  it("Ctrl+F opens the bar; matches are counted, ringed, marked in text and stepped through", () => {
    memoryBackEnd(docs, []);
    const list = [
      block("a", "text", "Apple pie", 0),
      block("b", "text", "no fruit", 1),
      block("c", "heading2", "apple tart", 2),
    ];
    renderAt("/documents/n1", <Editor initial={list} />);
    fireEvent.keyDown(window, { key: "f", ctrlKey: true });
    const field = screen.getByPlaceholderText("Search in document...");
    fireEvent.change(field, { target: { value: "APPLE" } });
    expect(screen.getByText("1 / 2")).toBeTruthy();
    expect(Array.from(document.querySelectorAll("mark")).map((m) => m.textContent)).toEqual(["Apple", "apple"]);
    expect(document.getElementById("block-a")?.className).toContain("ring-2");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.getByText("2 / 2")).toBeTruthy();
    expect(document.getElementById("block-c")?.className).toContain("ring-2");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(screen.getByText("1 / 2")).toBeTruthy();
    fireEvent.keyDown(field, { key: "Enter", shiftKey: true });
    expect(screen.getByText("2 / 2")).toBeTruthy();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByPlaceholderText("Search in document...")).toBeNull();
    expect(document.querySelectorAll("mark")).toHaveLength(0);
  });

  it.each([
    [{ key: "f", metaKey: true }, true],
    [{ key: "F", ctrlKey: true, shiftKey: true }, false],
    [{ key: "f", ctrlKey: true, altKey: true }, false],
    [{ key: "f" }, false],
  ])("%j opens the search: %s", (keys, opens) => {
    memoryBackEnd(docs, []);
    renderAt("/documents/n1", <Editor initial={[block("a", "text", "Apple", 0)]} />);
    fireEvent.keyDown(window, keys);
    expect(screen.queryByPlaceholderText("Search in document...") !== null).toBe(opens);
  });
});
