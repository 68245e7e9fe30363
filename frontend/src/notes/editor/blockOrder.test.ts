import { describe, expect, it } from "vitest";
import { block } from "../../testKit/testNotes";
import { insertAt, moveTo, orderIsStored, withPlaces } from "./blockOrder";

describe("the order of a note's blocks", () => {
  it.each([
    [0, ["x", "a", "b"]],
    [1, ["a", "x", "b"]],
    [2, ["a", "b", "x"]],
    [9, ["a", "b", "x"]],
  ])("inserting at %i gives %j", (index, order) => {
    expect(insertAt(["a", "b"], index, "x")).toEqual(order);
  });

  it.each([
    [0, 2, ["b", "c", "a"]], // dragged down: after the target
    [2, 0, ["c", "a", "b"]], // dragged up: before it
  ])("moving from %i to %i gives %j", (from, to, order) => {
    expect(moveTo(["a", "b", "c"], from, to)).toEqual(order);
  });

  it("the stored order is the shown one when every position is its index", () => {
    expect(orderIsStored([block("a", "text", "", 0), block("b", "text", "", 1)])).toBe(true);
    expect(orderIsStored([block("a", "text", "", 0), block("b", "text", "", 2)])).toBe(false);
    expect(orderIsStored([block("b", "text", "", 1), block("a", "text", "", 0)])).toBe(false);
  });

  it("a stored order gives each listed block its place; others and unchanged ones stay as they are", () => {
    const a = block("a", "text", "", 5);
    const b = block("b", "text", "", 1);
    const later = block("later", "text", "", 7);
    const placed = withPlaces([b, a, later], ["b", "a"]);
    expect(placed.map((x) => [x.id, x.position])).toEqual([
      ["b", 0],
      ["a", 1],
      ["later", 7],
    ]);
    expect(placed[2]).toBe(later);
    expect(withPlaces([block("a", "text", "", 0)], ["a"])[0]?.position).toBe(0);
  });
});
