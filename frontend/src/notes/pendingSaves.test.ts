import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDocumentStore } from "../shell/documentStore";
import { fakeBridge } from "../shell/testBridge";
import { blockTextSaver, type BlockTextSave } from "./blockSaves";
import { PendingSaves, SAVE_DELAY_MS } from "./pendingSaves";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("PendingSaves", () => {
  it("sends each key's last value after its own quiet time", () => {
    const sent: Array<[string, string]> = [];
    const saves = new PendingSaves<string>((key, value) => sent.push([key, value]));
    saves.schedule("a", "h");
    vi.advanceTimersByTime(200);
    saves.schedule("a", "he");
    saves.schedule("b", "x");
    vi.advanceTimersByTime(399);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([["a", "he"], ["b", "x"]]);
    vi.advanceTimersByTime(SAVE_DELAY_MS * 3);
    expect(sent).toHaveLength(2);
  });

  it("flushes at once, drops without sending, and sends nothing twice", () => {
    const sent: string[] = [];
    const saves = new PendingSaves<string>((key, value) => sent.push(`${key}=${value}`));
    saves.schedule("a", "1");
    saves.schedule("b", "2");
    saves.schedule("c", "3");
    saves.drop("b");
    saves.flush("a");
    expect(sent).toEqual(["a=1"]);
    saves.flushAll();
    expect(sent).toEqual(["a=1", "c=3"]);
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual(["a=1", "c=3"]);
    saves.sendNow("d", "4");
    expect(sent).toEqual(["a=1", "c=3", "d=4"]);
    expect(saves.has("d")).toBe(false);
  });
});

describe("saving a block's text", () => {
  it("typing in two blocks gives two saves, each text then links then one version", async () => {
    const bridge = fakeBridge({ update_block: null, refresh_document_links: null, snapshot_document: null });
    const store = createDocumentStore({ call: bridge.call, clock: () => 1_000_000 });
    const save = blockTextSaver(bridge.call, (id) => store.getState().autoSnapshotNote(id));
    const saves = new PendingSaves<BlockTextSave>((key, value) => void save(key, value));
    saves.schedule("b1", { noteId: "n1", text: "first" });
    vi.advanceTimersByTime(100);
    saves.schedule("b2", { noteId: "n1", text: "second" });
    vi.advanceTimersByTime(300);
    await vi.runAllTimersAsync();
    expect(bridge.calls).toEqual([
      { name: "update_block", args: { id: "b1", content: "first" } },
      { name: "refresh_document_links", args: { documentId: "n1" } },
      { name: "snapshot_document", args: { id: "n1", reason: "edit" } },
      { name: "update_block", args: { id: "b2", content: "second" } },
      { name: "refresh_document_links", args: { documentId: "n1" } },
    ]);
  });

  it("a refused save is logged and ends the chain", async () => {
    const bridge = fakeBridge({
      update_block: () => {
        throw "Block not found";
      },
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await blockTextSaver(bridge.call, async () => null)("gone", { noteId: "n", text: "t" });
    expect(bridge.names()).toEqual(["update_block"]);
    expect(logged).toHaveBeenCalledWith("Failed to update block:", "Block not found");
  });
});
