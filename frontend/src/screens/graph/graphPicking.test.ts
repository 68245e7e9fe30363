import { describe, expect, it } from "vitest";
import { nodePicker } from "./graphPicking";

describe("nodePicker", () => {
  const nodes = [
    { id: "a", x: 0, y: 0 },
    { id: "b", x: 100, y: 0 },
    { id: "c", x: 30, y: 0 },
  ];

  it.each([
    ["the centre of a circle", 100, 0, "b"],
    ["inside the rim", 100, 24, "b"],
    ["just outside every circle", 160, 0, undefined],
    ["where two circles overlap, the nearer centre", 18, 0, "c"],
    ["a node without a position yet counts as at the origin", -5, 5, "a"],
  ])("%s", (_, x, y, expected) => {
    expect(nodePicker(nodes, 25).at(x, y)?.id).toBe(expected);
  });

  it("follows the nodes once told they moved", () => {
    const moving = [{ id: "m", x: 0, y: 0 }];
    const picker = nodePicker(moving, 25);
    expect(picker.at(0, 0)?.id).toBe("m");
    moving[0]!.x = 500;
    picker.moved();
    expect(picker.at(0, 0)).toBeUndefined();
    expect(picker.at(500, 0)?.id).toBe("m");
  });
});
