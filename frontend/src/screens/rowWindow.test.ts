import { describe, expect, it } from "vitest";
import { rowWindow, sameRows } from "./rowWindow";

describe("rowWindow", () => {
  it.each([
    // scrollTop, viewport, count → start, end
    [0, 400, 10000, 0, 19],
    [4000, 400, 10000, 92, 119],
    [399600, 400, 10000, 9982, 10000],
    [999960, 400, 10000, 9982, 10000],
    [0, 400, 5, 0, 5],
    [-30, 400, 0, 0, 0],
  ])("at %i px of a %i px viewport over %i rows", (top, height, count, start, end) => {
    const window = rowWindow(top, height, 40, count);
    expect([window.start, window.end]).toEqual([start, end]);
    expect(window.above + (window.end - window.start) * 40 + window.below).toBe(count * 40);
  });
});

describe("sameRows", () => {
  it("a scroll within one row draws the same rows; a scroll past a row does not", () => {
    const at = (top: number) => rowWindow(top, 400, 40, 10000);
    expect(sameRows(at(4000), at(4039))).toBe(true);
    expect(sameRows(at(4000), at(4040))).toBe(false);
    expect(sameRows(rowWindow(0, 400, 40, 10), rowWindow(0, 400, 40, 11))).toBe(false);
  });
});
