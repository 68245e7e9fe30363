import { describe, expect, it } from "vitest";
import { collectPlaces } from "./places";
import { family, person, treeOf } from "../testKit/testTrees";

describe("collectPlaces", () => {
  it("groups places by their exact trimmed text and credits each person once", () => {
    const tree = treeOf(
      [
        person("a", {
          birth: { date: "", place: " Bristol " },
          events: [{ id: "e1", type: "census", label: "", date: "", place: "Bristol", note: "", citations: [] }],
        }),
        person("b", { death: { date: "", place: "bristol" }, birth: { date: "", place: "Bristol" } }),
        person("c"),
      ],
      [
        family("f1", ["b", "a"], [], { marriage: { date: "", place: "Bath" } }),
        family("f2", [], ["c"], { marriage: { date: "", place: "Wells" }, divorce: { date: "", place: "Bath" } }),
        family("f3", [], [], { marriage: { date: "", place: "Nowhere" } }),
      ],
    );
    expect(collectPlaces(tree)).toEqual([
      { name: "Bath", count: 2, personIds: ["b", "c"] },
      { name: "bristol", count: 1, personIds: ["b"] },
      { name: "Bristol", count: 3, personIds: ["a", "b"] },
      { name: "Wells", count: 1, personIds: ["c"] },
    ]);
  });
});
