import { afterEach, describe, expect, it, vi } from "vitest";
import { AUTO_SNAPSHOT_INTERVAL_MS, createDocumentStore } from "./documentStore";
import { fakeBridge } from "../testKit/testBridge";
import { note } from "../testKit/testRecords";

afterEach(() => {
  vi.restoreAllMocks();
});

describe("autoSnapshotNote", () => {
  it("sends at most one snapshot per note in five minutes, counted from the attempt", async () => {
    let time = 1_000_000;
    const bridge = fakeBridge({ snapshot_document: null });
    const store = createDocumentStore({ call: bridge.call, clock: () => time });
    await store.getState().autoSnapshotNote("a");
    time += AUTO_SNAPSHOT_INTERVAL_MS - 1;
    await store.getState().autoSnapshotNote("a");
    await store.getState().autoSnapshotNote("b");
    time += 1;
    await store.getState().autoSnapshotNote("a");
    expect(bridge.calls).toEqual([
      { name: "snapshot_document", args: { id: "a", reason: "edit" } },
      { name: "snapshot_document", args: { id: "b", reason: "edit" } },
      { name: "snapshot_document", args: { id: "a", reason: "edit" } },
    ]);
  });

  it("a failed attempt still starts the wait; a manual save is not held back", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const bridge = fakeBridge({
      snapshot_document: (args: Record<string, unknown>) => {
        if (args.reason === "edit") throw "disk full";
        return null;
      },
    });
    const store = createDocumentStore({ call: bridge.call, clock: () => 5_000_000 });
    await expect(store.getState().autoSnapshotNote("a")).rejects.toBe("disk full");
    expect(store.getState().error).toBe("disk full");
    expect(await store.getState().autoSnapshotNote("a")).toBeNull();
    await store.getState().snapshotNote("a");
    expect(bridge.calls.map((c) => c.args.reason)).toEqual(["edit", "manual"]);
  });
});

describe("note loads", () => {
  it("loadDocument of a missing note only ends the loading", async () => {
    const open = note("open");
    const bridge = fakeBridge({ get_document: null });
    const store = createDocumentStore({ call: bridge.call });
    store.setState({ currentDocument: open });
    await store.getState().loadDocument("missing");
    expect(store.getState()).toMatchObject({ isLoading: false, currentDocument: open, error: null });
    expect(bridge.names()).toEqual(["get_document"]);
  });

  it("loadDocument takes the note and its blocks", async () => {
    const block = {
      id: "b1",
      document_id: "n",
      block_type: "text",
      content: "hi",
      position: 0,
      parent_id: null,
      props: {},
    };
    const bridge = fakeBridge({ get_document: note("n"), get_document_blocks: [block] });
    const store = createDocumentStore({ call: bridge.call });
    await store.getState().loadDocument("n");
    expect(bridge.calls[1]).toEqual({ name: "get_document_blocks", args: { documentId: "n" } });
    expect(store.getState().currentBlocks).toEqual([block]);
    expect(store.getState().currentDocument?.id).toBe("n");
  });

  it("a failed load logs its phrase and keeps the failure as text", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const store = createDocumentStore({
      call: fakeBridge({
        list_documents: () => {
          throw new Error("Failed to list documents: busy");
        },
      }).call,
    });
    await store.getState().loadDocuments();
    expect(logged).toHaveBeenCalledWith("Failed to load documents:", expect.any(Error));
    expect(store.getState()).toMatchObject({ isLoading: false, error: "Failed to list documents: busy" });
  });
});

describe("note changes", () => {
  it("createDocument without a template sends an empty templateId and a null folderId", async () => {
    const created = note("new");
    const bridge = fakeBridge({ create_document: created });
    const store = createDocumentStore({ call: bridge.call });
    store.setState({ documents: [note("old")] });
    expect(await store.getState().createDocument("Plans")).toEqual(created);
    expect(bridge.calls[0]).toEqual({
      name: "create_document",
      args: { title: "Plans", folderId: null, templateId: "" },
    });
    expect(store.getState().documents.map((d) => d.id)).toEqual(["new", "old"]);
    expect(store.getState().currentDocument).toEqual(created);
    expect(store.getState().lastSaved).not.toBeNull();
  });

  it("updateDocument sends only the changed keys, camelCased", async () => {
    const bridge = fakeBridge({ update_document: null });
    const store = createDocumentStore({ call: bridge.call });
    store.setState({ documents: [note("a"), note("b")], currentDocument: note("a") });
    await store.getState().updateDocument("a", { is_favorite: true });
    expect(bridge.calls[0]).toEqual({ name: "update_document", args: { id: "a", isFavorite: true } });
    const [a, b] = store.getState().documents;
    expect(a?.is_favorite).toBe(true);
    expect(a?.updated_at).not.toBe("2026-01-01T00:00:00Z");
    expect(store.getState().currentDocument?.updated_at).toBe(a?.updated_at);
    expect(b).toEqual(note("b"));
  });

  it.each([
    [{ folder_id: "f" }, { folderId: "f" }],
    [
      { is_daily: false, tags: ["x"] },
      { isDaily: false, tags: ["x"] },
    ],
    [
      { title: "", aliases: [] },
      { title: "", aliases: [] },
    ],
  ])("updateDocument(%j) sends %j", async (changes, sent) => {
    const bridge = fakeBridge({ update_document: null });
    const store = createDocumentStore({ call: bridge.call });
    await store.getState().updateDocument("a", changes);
    expect(bridge.calls[0]?.args).toEqual({ id: "a", ...sent });
  });

  it("updateDocument failure sets the error and rejects", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const store = createDocumentStore({
      call: fakeBridge({
        update_document: () => {
          throw "Properties must be a JSON object.";
        },
      }).call,
    });
    await expect(store.getState().updateDocument("a", { title: "x" })).rejects.toBe(
      "Properties must be a JSON object.",
    );
    expect(store.getState().error).toBe("Properties must be a JSON object.");
  });

  it("trashDocument removes the note from the list and closes it", async () => {
    const store = createDocumentStore({ call: fakeBridge({ trash_document: null }).call });
    store.setState({ documents: [note("a"), note("b")], currentDocument: note("a") });
    await store.getState().trashDocument("a");
    expect(store.getState().documents.map((d) => d.id)).toEqual(["b"]);
    expect(store.getState().currentDocument).toBeNull();
  });

  it("moveDocument merges the folder without marking a save", async () => {
    const store = createDocumentStore({ call: fakeBridge({ move_document: null }).call });
    store.setState({ documents: [note("a")] });
    await store.getState().moveDocument("a", "f1");
    expect(store.getState().documents[0]?.folder_id).toBe("f1");
    expect(store.getState().lastSaved).toBeNull();
  });

  it("a late answer for a note that is no longer open still updates the list", async () => {
    let release: () => void = () => {};
    const bridge = fakeBridge({ update_document: () => new Promise<null>((done) => (release = () => done(null))) });
    const store = createDocumentStore({ call: bridge.call });
    store.setState({ documents: [note("a"), note("b")], currentDocument: note("a") });
    const pending = store.getState().updateDocument("a", { title: "Renamed" });
    store.setState({ currentDocument: note("b") });
    release();
    await pending;
    expect(store.getState().documents[0]?.title).toBe("Renamed");
    expect(store.getState().currentDocument?.title).toBe("Note b");
  });
});

describe("exporting a note", () => {
  it("exportToMarkdown logs a failure and rejects with it", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const store = createDocumentStore({
      call: fakeBridge({
        export_document_to_markdown: () => {
          throw "Document not found";
        },
      }).call,
    });
    await expect(store.getState().exportToMarkdown("gone")).rejects.toBe("Document not found");
    expect(logged).toHaveBeenCalledWith("Failed to export document:", "Document not found");
  });
});

describe("folders", () => {
  it("deleteFolder answers the refusal's text, and null when the folder went", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const store = createDocumentStore({
      call: fakeBridge({
        delete_folder: ({ id }: Record<string, unknown>) => {
          if (id === "kept") throw "Failed to delete folder: FOREIGN KEY constraint failed";
          return null;
        },
      }).call,
    });
    expect(await store.getState().deleteFolder("kept")).toBe("Failed to delete folder: FOREIGN KEY constraint failed");
    expect(await store.getState().deleteFolder("gone")).toBeNull();
  });

  it("deleteFolder keeps a folder the back-end refused to delete", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const folder = { id: "f", name: "Work", parent_id: null, icon: null, color: null, created_at: "" };
    const store = createDocumentStore({
      call: fakeBridge({
        delete_folder: () => {
          throw "Failed to delete folder: FOREIGN KEY constraint failed";
        },
      }).call,
    });
    store.setState({ folders: [folder] });
    await store.getState().deleteFolder("f");
    expect(store.getState().folders).toEqual([folder]);
  });
});

describe("graph answers", () => {
  it("getGraphView failure answers an empty view", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const bridge = fakeBridge({
      get_graph_view: () => {
        throw "Failed to build the graph: x";
      },
    });
    const store = createDocumentStore({ call: bridge.call });
    expect(await store.getState().getGraphView()).toEqual({ nodes: [], links: [], total_nodes: 0, total_links: 0 });
    expect(bridge.calls[0]?.args).toEqual({ filter: null });
  });
});

describe("reads that tell a failure from an empty answer", () => {
  it.each([
    [
      "getBacklinks",
      "get_backlinks",
      (store: ReturnType<typeof createDocumentStore>) => store.getState().getBacklinks("n"),
    ],
    [
      "loadVersions",
      "list_document_versions",
      (store: ReturnType<typeof createDocumentStore>) => store.getState().loadVersions("n"),
    ],
  ])("%s answers the list, or null when it could not be read", async (_action, command, read) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let refuse = false;
    const store = createDocumentStore({
      call: fakeBridge({
        [command]: () => {
          if (refuse) throw "database is locked";
          return [];
        },
      }).call,
    });
    expect(await read(store)).toEqual([]);
    refuse = true;
    expect(await read(store)).toBeNull();
  });
});
