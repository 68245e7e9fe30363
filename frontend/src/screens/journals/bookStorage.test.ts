import { describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { listJournals, readJournal, REWRITE_REASON, writeBook } from "./bookStorage";
import type { Page } from "./journalEntries";

const page = (title: string, content: string, order: number): Page => ({
  id: `p${order}`,
  title,
  content,
  order,
  wordCount: 0,
});
const PAGES = [page("Mon, 5 Jan 2026", "Date: Monday\n\n  \n\nWhat happened? ", 0), page("Weekly Review", "", 1)];

const blocksOf = (bridge: ReturnType<typeof fakeBridge>) =>
  bridge.calls
    .filter((c) => c.name === "create_block")
    .map((c) => [c.args.blockType, c.args.content, c.args.position, c.args.parentId]);

describe("writing a book into a note", () => {
  it("creates a note with the method as template and writes the pages in order", async () => {
    const bridge = fakeBridge({ create_document: { id: "n1" }, create_block: {} });
    const bound: string[] = [];
    expect(
      await writeBook(
        { noteId: null, title: " Days ", templateId: "journal-reflective", pages: PAGES },
        (id) => bound.push(id),
        bridge.call,
      ),
    ).toEqual({
      created: true,
    });
    expect(bridge.calls[0]).toEqual({
      name: "create_document",
      args: { title: " Days ", folderId: null, templateId: "journal-reflective" },
    });
    expect(bound).toEqual(["n1"]);
    expect(blocksOf(bridge)).toEqual([
      ["heading1", "Mon, 5 Jan 2026", 0, null],
      ["text", "Date: Monday", 1, null],
      ["text", "What happened? ", 2, null],
      ["heading1", "Weekly Review", 3, null],
    ]);
  });

  it("binds the new note before its blocks are written, so a failed first save is not a second note", async () => {
    let failing = true;
    const bridge = fakeBridge({
      create_document: { id: "n1" },
      create_block: () => {
        if (failing) throw "disk full";
        return {};
      },
      snapshot_document: null,
      update_document: null,
      get_document_blocks: [],
    });
    let noteId: string | null = null;
    const book = () => ({ noteId, title: "Days", templateId: "", pages: PAGES });
    await expect(writeBook(book(), (id) => (noteId = id), bridge.call)).rejects.toBe("disk full");
    expect(noteId).toBe("n1");
    failing = false;
    expect(await writeBook(book(), (id) => (noteId = id), bridge.call)).toEqual({ created: false });
    expect(bridge.names().filter((n) => n === "create_document")).toHaveLength(1);
  });

  it("takes a version of a bound note before it replaces the note's blocks", async () => {
    const bridge = fakeBridge({
      snapshot_document: null,
      update_document: null,
      get_document_blocks: [{ id: "old1" }, { id: "old2" }],
      delete_block: null,
      create_block: {},
    });
    expect(
      await writeBook({ noteId: "n1", title: "Days", templateId: "", pages: PAGES.slice(1) }, () => {}, bridge.call),
    ).toEqual({ created: false });
    expect(bridge.calls.slice(0, 5)).toEqual([
      { name: "snapshot_document", args: { id: "n1", reason: REWRITE_REASON } },
      { name: "update_document", args: { id: "n1", title: "Days" } },
      { name: "get_document_blocks", args: { documentId: "n1" } },
      { name: "delete_block", args: { id: "old1" } },
      { name: "delete_block", args: { id: "old2" } },
    ]);
  });

  it("changes nothing in the note when its version cannot be taken", async () => {
    const bridge = fakeBridge({
      snapshot_document: () => {
        throw "Failed to save a version: disk I/O error";
      },
    });
    await expect(
      writeBook({ noteId: "n1", title: "Days", templateId: "", pages: PAGES }, () => {}, bridge.call),
    ).rejects.toMatch(/version/);
    expect(bridge.names()).toEqual(["snapshot_document"]);
  });
});

describe("reading journals", () => {
  it("lists the notes made from a journal method, in the order given", async () => {
    const note = (id: string, title: string, template_id: string | null) => ({
      id,
      title,
      template_id,
      updated_at: `2026-01-0${id.length}`,
    });
    const bridge = fakeBridge({
      list_documents: [
        note("a", "Mine", "journal-worry"),
        note("bb", "Book", ""),
        note("ccc", "", "journal-dream"),
        note("dddd", "X", null),
        note("eeeee", "Y", "journal-"),
      ],
    });
    expect(await listJournals(bridge.call)).toEqual([
      { id: "a", title: "Mine", updatedAt: "2026-01-01" },
      { id: "ccc", title: "Untitled journal", updatedAt: "2026-01-03" },
    ]);
  });

  it("fails for a note that no longer exists", async () => {
    const bridge = fakeBridge({ get_document: null, get_document_blocks: [] });
    await expect(readJournal("gone", bridge.call)).rejects.toBe("Document not found");
  });
});
