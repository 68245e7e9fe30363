import { describe, expect, it } from "vitest";
import { rowSlot, rowWindow, sameRows, type RowWindow } from "./rowWindow";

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

describe("rowSlot", () => {
  const slotsOf = (window: RowWindow) => Array.from({ length: window.end - window.start }, (_, at) => rowSlot(window, window.start + at));

  it.each([0, 40, 4000, 123456, 399600])("the rows of the window at %i px have distinct slots", (top) => {
    const window = rowWindow(top, 400, 40, 10000);
    expect(new Set(slotsOf(window)).size).toBe(window.end - window.start);
  });

  it("a row still shown after a scroll keeps its slot; the row coming in takes the slot of the row gone", () => {
    const before = rowWindow(4000, 400, 40, 10000);
    const after = rowWindow(4040, 400, 40, 10000);
    for (let index = after.start; index < before.end; index += 1) expect(rowSlot(after, index)).toBe(rowSlot(before, index));
    expect(rowSlot(after, after.end - 1)).toBe(rowSlot(before, before.start));
  });
});
