import { describe, expect, it, vi } from "vitest";
import { LocalBlockIds } from "./localBlockIds";

describe("blocks shown before the back-end made them", () => {
  it("what waits for a local id runs, in order, with the stored id once it is settled", () => {
    const ids = new LocalBlockIds();
    const local = ids.begin();
    const sent: string[] = [];
    ids.whenStored(local, (id) => sent.push(`text for ${id}`));
    ids.whenStored(local, (id) => sent.push(`type for ${id}`));
    expect(sent).toEqual([]);
    expect(ids.anyWaiting()).toBe(true);

    ids.settle(local, "stored-1");
    expect(sent).toEqual(["text for stored-1", "type for stored-1"]);
    expect(ids.anyWaiting()).toBe(false);
    expect(ids.current(local)).toBe("stored-1");
    expect(ids.same(local, "stored-1")).toBe(true);
    // Its row keeps the key it was first shown under.
    expect(ids.rowKey("stored-1")).toBe(local);
    // After the answer, and for a block that was stored all along, it runs at once.
    ids.whenStored(local, (id) => sent.push(`late for ${id}`));
    ids.whenStored("other", (id) => sent.push(`for ${id}`));
    expect(sent.slice(2)).toEqual(["late for stored-1", "for other"]);
    expect(ids.rowKey("other")).toBe("other");
  });

  it("nothing is ever sent for a refused block", async () => {
    const ids = new LocalBlockIds();
    const local = ids.begin();
    const run = vi.fn();
    const refused = vi.fn();
    ids.whenStored(local, run, refused);
    const answer = ids.stored(local);
    ids.fail(local);
    ids.whenStored(local, run, refused);
    expect(run).not.toHaveBeenCalled();
    expect(refused).toHaveBeenCalledTimes(2);
    expect(await answer).toBeNull();
    expect(ids.same(local, "anything")).toBe(false);
  });

  it("two blocks made at once get ids of their own", () => {
    const ids = new LocalBlockIds();
    const first = ids.begin();
    const second = ids.begin();
    expect(first).not.toBe(second);
    ids.settle(second, "s2");
    expect(ids.anyWaiting()).toBe(true);
    ids.settle(first, "s1");
    expect([ids.current(first), ids.current(second)]).toEqual(["s1", "s2"]);
  });
});
