import { describe, expect, it } from "vitest";
import { SharedReads } from "./sharedReads";

/** A command that answers only when told, counting how often it was sent. */
function pending<T>() {
  const sent: Array<(value: T) => void> = [];
  const fail: Array<(reason: unknown) => void> = [];
  return {
    send: () =>
      new Promise<T>((done, failed) => {
        sent.push(done);
        fail.push(failed);
      }),
    count: () => sent.length,
    answer: (value: T, index = sent.length - 1) => sent[index]!(value),
    refuse: (reason: unknown, index = sent.length - 1) => fail[index]!(reason),
  };
}

describe("SharedReads", () => {
  it("the same list asked twice at once is sent once and both get its answer", async () => {
    const reads = new SharedReads();
    const list = pending<string[]>();
    const first = reads.send("list_documents", "{}", list.send);
    const second = reads.send("list_documents", "{}", list.send);
    expect(list.count()).toBe(1);
    list.answer(["a"]);
    expect(await first).toEqual(["a"]);
    expect(await second).toBe(await first);
  });

  it("other reads in between still join; other arguments do not", async () => {
    const reads = new SharedReads();
    const list = pending<string[]>();
    const first = reads.send("list_documents", "{}", list.send);
    void reads.send("list_folders", "{}", pending<string[]>().send);
    void reads.send("get_document", '{"id":"x"}', pending<null>().send);
    // The search screen asks for the meaning index's state as it opens: a read, whatever its name.
    void reads.send("semantic_index_status", "{}", pending<null>().send);
    const joined = reads.send("list_documents", "{}", list.send);
    const other = reads.send("list_documents", '{"folderId":"f"}', list.send);
    expect(list.count()).toBe(2);
    list.answer(["in f"], 1);
    list.answer(["all"], 0);
    expect(await joined).toEqual(["all"]);
    expect(await first).toEqual(["all"]);
    expect(await other).toEqual(["in f"]);
  });

  it("a change sent in between makes the next read a fresh one", async () => {
    const reads = new SharedReads();
    const list = pending<string[]>();
    const before = reads.send("list_documents", "{}", list.send);
    void reads.send("bulk_trash_documents", '{"ids":["a"]}', pending<number>().send);
    const after = reads.send("list_documents", "{}", list.send);
    expect(list.count()).toBe(2);
    list.answer(["a", "b"], 0);
    list.answer(["b"], 1);
    expect(await before).toEqual(["a", "b"]);
    expect(await after).toEqual(["b"]);
  });

  it("an answered or refused read is not joined again", async () => {
    const reads = new SharedReads();
    const list = pending<string[]>();
    const first = reads.send("list_documents", "{}", list.send);
    list.refuse("Database is locked");
    await expect(first).rejects.toBe("Database is locked");
    const second = reads.send("list_documents", "{}", list.send);
    expect(list.count()).toBe(2);
    list.answer(["a"]);
    expect(await second).toEqual(["a"]);
    void reads.send("list_documents", "{}", list.send);
    expect(list.count()).toBe(3);
  });

  it("bytes and reads not listed are always sent", () => {
    const reads = new SharedReads();
    const blocks = pending<string[]>();
    void reads.send("get_document_blocks", '{"documentId":"x"}', blocks.send);
    void reads.send("get_document_blocks", '{"documentId":"x"}', blocks.send);
    void reads.send("list_documents", null, blocks.send);
    void reads.send("list_documents", null, blocks.send);
    expect(blocks.count()).toBe(4);
  });
});
