import { describe, expect, it } from "vitest";
import {
  ancestorIds,
  childrenOf,
  descendantIds,
  familiesAsChild,
  familiesAsPartner,
  generationMap,
  generationRange,
  isAncestor,
  parentsOf,
  partnersOf,
  personById,
  siblingsOf,
} from "./relations";
import { family, person, threeGenerations, treeOf } from "./testTrees";

describe("relationship queries", () => {
  it("answers parents fathers first, children, partners and siblings of shared families", () => {
    const tree = threeGenerations();
    expect(parentsOf(tree, "alan")).toEqual([
      { personId: "gus", familyId: "f_g", pedigree: "birth" },
      { personId: "gwen", familyId: "f_g", pedigree: "birth" },
    ]);
    expect(childrenOf(tree, "alan").map((c) => c.personId)).toEqual(["cal", "cora"]);
    expect(partnersOf(tree, "beth")).toEqual([{ personId: "alan", familyId: "f_ab" }]);
    expect(siblingsOf(tree, "cal").map((s) => s.personId)).toEqual(["cora"]);
    expect(familiesAsPartner(tree, "alan").map((f) => f.id)).toEqual(["f_ab"]);
    expect(familiesAsChild(tree, "alan").map((f) => f.id)).toEqual(["f_g"]);
  });

  it("lists each parent once with the pedigree of their family, unknown sexes last", () => {
    const tree = treeOf(
      [person("kid"), person("x", { sex: "X" }), person("mum", { sex: "F" }), person("dad", { sex: "M" })],
      [family("f1", ["x", "mum"], ["kid"], { childTypes: { kid: "adopted" } }), family("f2", ["mum", "dad"], ["kid"])],
    );
    expect(parentsOf(tree, "kid")).toEqual([
      { personId: "dad", familyId: "f2", pedigree: "birth" },
      { personId: "mum", familyId: "f1", pedigree: "adopted" },
      { personId: "x", familyId: "f1", pedigree: "adopted" },
    ]);
  });

  it("does not count a half-sibling of another family as a sibling", () => {
    const tree = treeOf(
      [person("mum"), person("a"), person("b")],
      [family("f1", ["mum"], ["a"]), family("f2", ["mum"], ["b"])],
    );
    expect(siblingsOf(tree, "a")).toEqual([]);
    expect(childrenOf(tree, "mum").map((c) => c.personId)).toEqual(["a", "b"]);
  });

  it("finds ancestors and ends on loops in imported data", () => {
    const tree = threeGenerations();
    expect(isAncestor(tree, "gus", "cora")).toBe(true);
    expect(isAncestor(tree, "cora", "gus")).toBe(false);
    expect(isAncestor(tree, "beth", "ada")).toBe(false);
    expect(isAncestor(tree, "alan", "alan")).toBe(false);
    const loop = treeOf(
      [person("a"), person("b"), person("c")],
      [family("f1", ["a"], ["b"]), family("f2", ["b"], ["a"])],
    );
    expect(isAncestor(loop, "c", "a")).toBe(false);
    expect(isAncestor(loop, "a", "a")).toBe(false);
    expect(isAncestor(loop, "b", "a")).toBe(true);
  });

  it("walks a person's whole line each way, each answer the same as asking person by person", () => {
    const loop = treeOf(
      [person("a"), person("b"), person("c")],
      [family("f1", ["a"], ["b"]), family("f2", ["b"], ["a"])],
    );
    for (const tree of [threeGenerations(), loop]) {
      for (const one of tree.people) {
        const others = tree.people.filter((other) => other.id !== one.id).map((other) => other.id);
        expect([...ancestorIds(tree, one.id)].filter((id) => id !== one.id).sort()).toEqual(
          others.filter((id) => isAncestor(tree, id, one.id)).sort(),
        );
        expect([...descendantIds(tree, one.id)].filter((id) => id !== one.id).sort()).toEqual(
          others.filter((id) => isAncestor(tree, one.id, id)).sort(),
        );
      }
    }
    expect([...descendantIds(threeGenerations(), "gus")].sort()).toEqual(["ada", "alan", "cal", "cora"]);
    expect([...ancestorIds(threeGenerations(), "cora")].sort()).toEqual(["alan", "beth", "gus", "gwen"]);
  });

  it("numbers generations from the start person, parents before children before partners", () => {
    const tree = threeGenerations();
    expect(Object.fromEntries(generationMap(tree, "cal"))).toEqual({
      cal: 0,
      alan: -1,
      beth: -1,
      gus: -2,
      gwen: -2,
      cora: 0,
      ada: -1,
    });
    expect(generationRange(tree, "cal")).toEqual({ min: -2, max: 0, rows: 3 });
    expect(generationRange(tree, "nobody")).toEqual({ min: 0, max: 0, rows: 0 });
  });

  it("takes fathers before mothers, so a person reached both ways keeps the father's number", () => {
    // x is a child of the father and, in imported data, also a parent of the mother.
    const tree = treeOf(
      [person("s"), person("mum", { sex: "F" }), person("dad", { sex: "M" }), person("x")],
      [family("f1", ["mum", "dad"], ["s"]), family("f2", ["dad"], ["x"]), family("f3", ["x"], ["mum"])],
    );
    expect(generationMap(tree, "s").get("x")).toBe(0);
  });

  it("looks records up by id even when the id names an object member", () => {
    const tree = treeOf([person("__proto__", { given: "Odd" }), person("constructor")]);
    expect(personById(tree, "__proto__")?.given).toBe("Odd");
    expect(personById(tree, "toString")).toBeNull();
    expect(familiesAsChild(tree, "constructor")).toEqual([]);
  });
});
