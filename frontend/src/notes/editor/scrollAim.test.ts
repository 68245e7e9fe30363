import { describe, expect, it } from "vitest";
import { aimedScrollTop, type AimFacts, type Landing } from "./scrollAim";

// A scroller 800 px high under a 48 px toolbar, scrolled to 1000 of at most 5000.
const view: Omit<AimFacts, "rowTop" | "rowBottom"> = {
  scrollTop: 1000,
  viewHeight: 800,
  maxScrollTop: 5000,
  covered: 48,
};

describe("where a jump aims the note's scroller", () => {
  it.each<[string, Partial<AimFacts>, Landing, number]>([
    ["a row far below, to the top just under the toolbar", { rowTop: 2000, rowBottom: 2040 }, "start", 2952],
    ["a row above, to the top", { rowTop: -300, rowBottom: -260 }, "start", 652],
    ["a row already at the top stays", { rowTop: 48, rowBottom: 88 }, "start", 1000],
    ["a row to the middle of what the toolbar leaves", { rowTop: 1000, rowBottom: 1040 }, "center", 1596],
    ["a row near the start, no further than offset 0", { scrollTop: 100, rowTop: -500, rowBottom: -460 }, "start", 0],
    ["a row near the end, no further than the largest offset", { rowTop: 6000, rowBottom: 6040 }, "center", 5000],
  ])("%s", (_, facts, landing, expected) => {
    expect(aimedScrollTop({ ...view, rowTop: 0, rowBottom: 0, ...facts }, landing)).toBe(expected);
  });
});
