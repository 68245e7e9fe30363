import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDocumentStore } from "../stores/documentStore";
import { fakeBridge } from "../testKit/testBridge";
import { blockTextSaver, type BlockTextSave } from "./editor/blockSaves";
import { PendingSaves, SAVE_DELAY_MS, sendAllPendingSaves } from "./pendingSaves";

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
    expect(sent).toEqual([
      ["a", "he"],
      ["b", "x"],
    ]);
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

describe("sendAllPendingSaves", () => {
  it("sends every instance's waiting values at once and resolves when they and earlier sends are answered", async () => {
    const answers: Array<() => void> = [];
    const sent: string[] = [];
    const answered = (key: string, value: string) => {
      sent.push(`${key}=${value}`);
      return new Promise<void>((resolve) => answers.push(resolve));
    };
    const titles = new PendingSaves<string>(answered);
    const blocks = new PendingSaves<string>(answered);
    blocks.sendNow("b0", "sent before");
    titles.schedule("t", "title");
    blocks.schedule("b1", "text");
    let done = false;
    void sendAllPendingSaves().then(() => (done = true));
    expect(sent).toEqual(["b0=sent before", "b1=text", "t=title"]);
    await vi.advanceTimersByTimeAsync(SAVE_DELAY_MS * 2);
    expect(sent).toHaveLength(3);
    answers[1]?.();
    answers[2]?.();
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(false);
    answers[0]?.();
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
    // With nothing left, it sends nothing and answers at once.
    await sendAllPendingSaves();
    expect(sent).toHaveLength(3);
  });

  it("a refused send still counts as answered", async () => {
    const saves = new PendingSaves<string>(() => Promise.reject(new Error("refused")));
    saves.schedule("a", "x");
    await expect(sendAllPendingSaves()).resolves.toBeUndefined();
  });
});

describe("saving a block's text", () => {
  it("typing in two blocks gives two saves, each text then links then one version", async () => {
    const bridge = fakeBridge({ update_block: null, refresh_document_links: null, snapshot_document: null });
    const store = createDocumentStore({ call: bridge.call, clock: () => 1_000_000 });
    const save = blockTextSaver((id) => store.getState().autoSnapshotNote(id), undefined, bridge.call);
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

  it("tells that the text is stored once update_block answered, before links and version", async () => {
    const order: string[] = [];
    const bridge = fakeBridge({
      update_block: () => order.push("update_block") && null,
      refresh_document_links: () => order.push("refresh_document_links") && null,
    });
    await blockTextSaver(
      async () => order.push("version"),
      () => order.push("saved"),
      bridge.call,
    )("b", { noteId: "n", text: "t" });
    expect(order).toEqual(["update_block", "saved", "refresh_document_links", "version"]);
  });

  it("a refused save is logged and ends the chain", async () => {
    const bridge = fakeBridge({
      update_block: () => {
        throw "Block not found";
      },
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await blockTextSaver(async () => null, undefined, bridge.call)("gone", { noteId: "n", text: "t" });
    expect(bridge.names()).toEqual(["update_block"]);
    expect(logged).toHaveBeenCalledWith("Failed to update block:", "Block not found");
  });
});
