import { describe, expect, it } from "vitest";
import { runInSlices, runWhole, sortSteps } from "./slicedWork";

describe("a sort in steps", () => {
  it.each([
    ["nothing", 0],
    ["one run", 100],
    ["runs that merge unevenly", 4096 * 5 + 17],
  ])("orders %s as Array.prototype.sort does, ties kept in their order", (_, length) => {
    const items = Array.from({ length }, (_, at) => ({ key: (at * 7919) % 101, at }));
    const compare = (a: { key: number }, b: { key: number }) => a.key - b.key;
    expect(runWhole(sortSteps(items, compare))).toEqual(items.slice().sort(compare));
  });

  it("gives the same answer in slices, and none once stopped", async () => {
    const items = Array.from({ length: 30000 }, (_, at) => (at * 7919) % 30011);
    const compare = (a: number, b: number) => a - b;
    expect(await runInSlices(sortSteps(items, compare), () => false)).toEqual(items.slice().sort(compare));
    function* endless() {
      for (;;) yield;
    }
    expect(await runInSlices(endless(), () => true)).toBeNull();
  });
});
