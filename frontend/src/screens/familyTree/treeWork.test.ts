import { describe, expect, it } from "vitest";
import type { TreeWork } from "../../familyTree/treeWorkTypes";
import { SAVING, workDone, workText } from "./treeWork";

describe("the work shown", () => {
  it.each<[TreeWork, string, number | null]>([
    [{ stage: "opening" }, "Reading the file...", null],
    [{ stage: "reading", done: 1200, total: 50000 }, "Reading people: 1200 of 50000", 0.024],
    [{ stage: "reading", done: 0, total: 0 }, "Reading people: 0 of 0", null],
    [{ stage: "saving" }, SAVING, null],
    [{ stage: "loading", done: 0, total: 0 }, "Loading the family trees...", null],
    [{ stage: "loading", done: 20000, total: 20000 }, "Loading people: 20000 of 20000", 1],
  ])("%j reads %j", (work, text, done) => {
    expect(workText(work)).toBe(text);
    expect(workDone(work)).toBe(done);
  });
});
