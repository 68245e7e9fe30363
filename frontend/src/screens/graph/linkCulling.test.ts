import { describe, expect, it } from "vitest";
import { crossesBox } from "./linkCulling";

describe("crossesBox", () => {
  // The box runs from (0, 0) to (100, 100).
  it.each([
    ["a segment inside", [10, 10, 90, 90], true],
    ["a segment through the middle from far outside", [-500, 50, 500, 50], true],
    ["a diagonal that cuts a corner", [-10, 20, 20, -10], true],
    ["a diagonal that passes by the corner", [-10, 5, 5, -10], false],
    ["a segment touching an edge", [100, -50, 100, 150], true],
  ] as const)("%s", (_, [ax, ay, bx, by], expected) => {
    expect(crossesBox(ax, ay, bx, by, 0, 0, 100, 100)).toBe(expected);
  });
});
