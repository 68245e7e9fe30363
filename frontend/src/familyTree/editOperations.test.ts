import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import * as ops from "./editOperations";
import type { Outcome } from "./outcome";
import type { FamilyTree } from "./records";
import { childrenOf, familiesAsChild, parentsOf, partnersOf, personById, siblingsOf } from "./relations";
import { message, value } from "../testKit/testOutcomes";
import { family, person, source, threeGenerations, treeOf } from "../testKit/testTrees";

const LATER = "2026-05-01T12:00:00.000Z";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(LATER));
});
afterEach(() => {
  vi.useRealTimers();
});

/** Runs the operation and checks that it left the tree it was given as it was. */
function run<T>(tree: FamilyTree, operation: (tree: FamilyTree) => Outcome<T>): Outcome<T> {
  const before = JSON.stringify(tree);
  const outcome = operation(tree);
  expect(JSON.stringify(tree), "the given tree is not changed").toBe(before);
  return outcome;
}

function changed(tree: FamilyTree, operation: (tree: FamilyTree) => Outcome<FamilyTree>): FamilyTree {
  const next = value(run(tree, operation));
  expect(next).not.toBe(tree);
  expect(next.updatedAt).toBe(LATER);
  return next;
}

const ids = (list: Array<{ personId: string }>) => list.map((entry) => entry.personId);

describe("people", () => {
  it("creates a person from trimmed input and makes the first one the starting person", () => {
    const empty = treeOf([]);
    const { tree, person: made } = value(
      run(empty, (t) =>
        ops.createPerson(t, {
          given: " Mary ",
          surname: "Smith ",
          notes: " keep \n",
          deathDate: " 1950 ",
          tags: ["a"],
        }),
      ),
    );
    expect(made).toMatchObject({
      given: "Mary",
      surname: "Smith",
      notes: " keep \n",
      living: false,
      sex: "U",
      tags: ["a"],
    });
    expect(made.death.date).toBe("1950");
    expect(tree.people).toEqual([made]);
    expect(tree.rootId).toBe(made.id);
    expect(made.id).toMatch(/^p_[0-9a-z]+$/);
    const second = value(ops.createPerson(tree, {}));
    expect(second.tree.rootId).toBe(made.id);
    expect(second.person.living).toBe(true);
  });

  it("sets the starting person, and changes nothing for someone not in the tree", () => {
    const tree = threeGenerations();
    expect(changed(tree, (t) => ops.setStartingPerson(t, "cora")).rootId).toBe("cora");
    expect(value(ops.setStartingPerson(tree, "nobody"))).toBe(tree);
  });

  it("merges changed fields into a person and keeps the others", () => {
    const tree = threeGenerations();
    const next = changed(tree, (t) => ops.updatePerson(t, "alan", { occupation: "Smith", living: false }));
    expect(personById(next, "alan")).toMatchObject({ given: "Alan", occupation: "Smith", living: false });
    expect(next.people[1]).toBe(tree.people[1]);
    expect(value(ops.updatePerson(tree, "nobody", { given: "x" }))).toBe(tree);
  });

  it("deletes a person with their links, drops emptied families and moves the start", () => {
    const tree = treeOf(
      [person("a"), person("b"), person("c")],
      [family("f1", ["a"], ["b"], { childTypes: { b: "adopted" } }), family("f2", ["a"]), family("f3", ["c"], ["b"])],
      [source("s1")],
      { rootId: "a" },
    );
    const next = changed(tree, (t) => ops.deletePerson(t, "a"));
    expect(next.people.map((p) => p.id)).toEqual(["b", "c"]);
    expect(next.families.map((f) => [f.id, f.partners, f.children])).toEqual([
      ["f1", [], ["b"]],
      ["f3", ["c"], ["b"]],
    ]);
    expect(next.families[1]).toBe(tree.families[2]);
    expect(next.rootId).toBe("b");
    expect(next.sources).toEqual(tree.sources);
    const last = value(ops.deletePerson(treeOf([person("only")]), "only"));
    expect(last.rootId).toBeNull();
    expect(value(ops.deletePerson(tree, "nobody"))).toBe(tree);
  });

  it("drops a deleted child's pedigree entry", () => {
    const tree = treeOf(
      [person("a"), person("b"), person("c")],
      [family("f1", ["a"], ["b", "c"], { childTypes: { b: "foster", c: "step" } })],
    );
    const next = value(ops.deletePerson(tree, "b"));
    expect({ ...next.families[0]!.childTypes }).toEqual({ c: "step" });
  });
});

describe("sources and citations", () => {
  const cited = () =>
    treeOf(
      [
        person("a", {
          citations: [
            { sourceId: "s1", page: "p. 1", confidence: "high" },
            { sourceId: "s2", page: "", confidence: "low" },
          ],
          events: [
            {
              id: "e1",
              type: "census",
              label: "",
              date: "1881",
              place: "",
              note: "",
              citations: [{ sourceId: "s1", page: "", confidence: "normal" }],
            },
          ],
        }),
      ],
      [family("f1", ["a"], [], { citations: [{ sourceId: "s1", page: "", confidence: "normal" }] })],
      [source("s1", { title: "Census" }), source("s2")],
    );

  it("adds and updates a source", () => {
    const { tree, source: made } = value(
      run(treeOf([]), (t) => ops.addSource(t, { title: " 1881 census ", note: " as is " })),
    );
    expect(made).toMatchObject({ title: "1881 census", note: " as is ", author: "" });
    const next = changed(tree, (t) => ops.updateSource(t, made.id, { author: "GRO" }));
    expect(next.sources[0]).toMatchObject({ id: made.id, title: "1881 census", author: "GRO" });
    expect(value(ops.updateSource(tree, "nobody", { author: "x" }))).toBe(tree);
  });

  it("deletes a source with its citations on people, facts and families", () => {
    const next = changed(cited(), (t) => ops.deleteSource(t, "s1"));
    expect(next.sources.map((s) => s.id)).toEqual(["s2"]);
    expect(next.people[0]!.citations).toEqual([{ sourceId: "s2", page: "", confidence: "low" }]);
    expect(next.people[0]!.events[0]!.citations).toEqual([]);
    expect(next.families[0]!.citations).toEqual([]);
  });

  it("adds a citation of a source of the tree and removes one by position", () => {
    const tree = cited();
    expect(
      message(run(tree, (t) => ops.addCitation(t, "a", { sourceId: "gone", page: "", confidence: "normal" }))),
    ).toBe("Pick a source before adding the citation.");
    const added = changed(tree, (t) => ops.addCitation(t, "a", { sourceId: "s2", page: "12", confidence: "normal" }));
    expect(added.people[0]!.citations).toHaveLength(3);
    const removed = changed(added, (t) => ops.removeCitation(t, "a", 0));
    expect(removed.people[0]!.citations.map((c) => c.page)).toEqual(["", "12"]);
    expect(value(ops.removeCitation(tree, "a", 5))).toBe(tree);
    expect(value(ops.addCitation(tree, "nobody", { sourceId: "s1", page: "", confidence: "normal" }))).toBe(tree);
  });
});

describe("citations given with other changes", () => {
  it("keep only citations of sources the tree holds", () => {
    const tree = treeOf(
      [
        person("a", {
          events: [{ id: "e1", type: "census", label: "", date: "", place: "", note: "", citations: [] }],
        }),
      ],
      [family("f1", ["a"])],
      [source("s1")],
    );
    const citations = [
      { sourceId: "s1", page: "1", confidence: "normal" as const },
      { sourceId: "gone", page: "2", confidence: "high" as const },
    ];
    const kept = [citations[0]];
    expect(value(ops.updatePerson(tree, "a", { citations })).people[0]!.citations).toEqual(kept);
    expect(value(ops.updateFact(tree, "a", "e1", { citations })).people[0]!.events[0]!.citations).toEqual(kept);
    expect(value(ops.updateFamily(tree, "f1", { citations })).families[0]!.citations).toEqual(kept);
    const added = value(
      ops.addFact(tree, "a", { type: "burial", label: "", date: "", place: "", note: "", citations }),
    );
    expect(added.people[0]!.events[1]!.citations).toEqual(kept);
  });
});

describe("facts", () => {
  it("adds, updates and removes a fact", () => {
    const tree = treeOf([person("a")], [], [source("s1")]);
    const added = changed(tree, (t) =>
      ops.addFact(t, "a", {
        type: "other",
        label: "Emigration",
        date: "1901",
        place: "Liverpool",
        note: "",
        citations: [],
      }),
    );
    const fact = added.people[0]!.events[0]!;
    expect(fact).toMatchObject({ type: "other", label: "Emigration", date: "1901" });
    expect(fact.id).toMatch(/^e_/);
    const cited = changed(added, (t) =>
      ops.updateFact(t, "a", fact.id, {
        citations: [{ sourceId: "s1", page: "", confidence: "normal" }],
        place: "Hull",
      }),
    );
    expect(cited.people[0]!.events[0]).toMatchObject({ id: fact.id, place: "Hull", label: "Emigration" });
    expect(cited.people[0]!.events[0]!.citations).toHaveLength(1);
    expect(changed(cited, (t) => ops.removeFact(t, "a", fact.id)).people[0]!.events).toEqual([]);
    for (const unchanged of [
      ops.addFact(tree, "nobody", { type: "census", label: "", date: "", place: "", note: "", citations: [] }),
      ops.updateFact(tree, "nobody", fact.id, { date: "x" }),
      ops.removeFact(tree, "nobody", fact.id),
    ]) {
      expect(value(unchanged)).toBe(tree);
    }
  });
});

describe("joining families", () => {
  it.each([
    ["a family that is gone", "gone", "cal", ops.NO_FAMILY],
    ["a person who is gone", "f_ab", "gone", ops.NO_PERSON],
    ["a partner of the family", "f_ab", "beth", ops.PARTNER_AND_CHILD],
    [
      "an ancestor of a partner",
      "f_ab",
      "gus",
      "Gus Smith is already an ancestor of Alan Smith, so this would make a loop in the tree.",
    ],
  ])("refuses a child who is %s", (_, familyId, personId, refusal) => {
    expect(message(run(threeGenerations(), (t) => ops.addChildToFamily(t, familyId, personId)))).toBe(refusal);
  });

  it("adds a child as a birth child, and leaves a child already there", () => {
    const tree = threeGenerations();
    const { tree: next, family: joined } = value(run(tree, (t) => ops.addChildToFamily(t, "f_ab", "ada")));
    expect(joined.children).toEqual(["cal", "cora", "ada"]);
    expect(next.families[0]).toBe(joined);
    expect(value(ops.addChildToFamily(tree, "f_ab", "cal")).tree).toBe(tree);
  });

  it.each([
    ["a family of two", "f_ab", "ada", ops.TWO_PARTNERS],
    ["a family of two, before looking at who joins", "f_g", "alan", ops.TWO_PARTNERS],
    ["a child of a one-partner family", "f_solo", "kid", ops.PARTNER_AND_CHILD],
    [
      "a descendant",
      "f_solo",
      "grandkid",
      "Grandkid and Solo are already related by blood, so they cannot be recorded as partners.",
    ],
    ["a person who is gone", "f_solo", "gone", ops.NO_PERSON],
    ["in a family that is gone", "gone", "kid", ops.NO_FAMILY],
  ])("refuses a partner in %s", (_, familyId, personId, refusal) => {
    const tree = treeOf(
      [
        ...threeGenerations().people,
        person("solo", { given: "Solo" }),
        person("kid"),
        person("grandkid", { given: "Grandkid" }),
      ],
      [...threeGenerations().families, family("f_solo", ["solo"], ["kid"]), family("f_kid", ["kid"], ["grandkid"])],
    );
    expect(message(run(tree, (t) => ops.addPartnerToFamily(t, familyId, personId)))).toBe(refusal);
  });

  it("lets siblings be partners: only direct descent counts as blood", () => {
    const tree = treeOf(
      [person("a"), person("b"), person("mum")],
      [family("f1", ["mum"], ["a", "b"]), family("f2", ["a"])],
    );
    expect(value(run(tree, (t) => ops.addPartnerToFamily(t, "f2", "b"))).family.partners).toEqual(["a", "b"]);
    expect(value(ops.addPartnerToFamily(tree, "f2", "a")).tree).toBe(tree);
  });

  it("finds the family of exactly these partners, in any order, or appends one", () => {
    const tree = threeGenerations();
    const found = value(ops.familyOfPartners(tree, ["beth", "alan", "beth"]));
    expect(found.tree).toBe(tree);
    expect(found.family.id).toBe("f_ab");
    const made = value(run(tree, (t) => ops.familyOfPartners(t, ["alan"])));
    expect(made.tree.families).toHaveLength(3);
    expect(made.family).toMatchObject({ partners: ["alan"], children: [], type: "unknown", notes: "" });
    expect(made.family.id).toMatch(/^f_/);
  });
});

describe("adding relatives", () => {
  it("links a partner into a single parent's family, who so becomes the other parent", () => {
    const tree = treeOf([person("mum"), person("kid"), person("new")], [family("f1", ["mum"], ["kid"])]);
    const next = changed(tree, (t) => ops.linkPartner(t, "mum", "new"));
    expect(next.families).toHaveLength(1);
    expect(ids(parentsOf(next, "kid")).sort()).toEqual(["mum", "new"]);
  });

  it("adds a new partner in a family of their own with the person", () => {
    const tree = threeGenerations();
    const {
      tree: next,
      person: made,
      family: joined,
    } = value(run(tree, (t) => ops.addNewPartner(t, "ada", { given: "Ed" })));
    expect(joined.partners).toEqual(["ada", made.id]);
    expect(ids(partnersOf(next, "ada"))).toEqual([made.id]);
  });

  it("adds a new child to the named family, else the first family, else one of the person alone", () => {
    const tree = treeOf([person("a"), person("b"), person("c")], [family("f1", ["a", "b"]), family("f2", ["a", "c"])]);
    expect(value(run(tree, (t) => ops.addNewChild(t, "a", {}, "f2"))).family.id).toBe("f2");
    expect(value(ops.addNewChild(tree, "a", {}, "gone")).family.id).toBe("f1");
    expect(value(ops.addNewChild(tree, "a", {})).family.id).toBe("f1");
    const alone = value(ops.addNewChild(treeOf([person("a")]), "a", { given: "Kid" }));
    expect(alone.family).toMatchObject({ partners: ["a"], children: [alone.person.id] });
  });

  it("adds a new parent to the child's family with room, else to a new family of the child", () => {
    const tree = treeOf([person("kid"), person("mum")], [family("f1", ["mum"], ["kid"])]);
    const dad = value(run(tree, (t) => ops.addNewParent(t, "kid", "M", { given: "Dad" })));
    expect(dad.person.sex).toBe("M");
    expect(dad.family).toMatchObject({ id: "f1", partners: ["mum", dad.person.id] });
    const another = value(ops.addNewParent(dad.tree, "kid", "F", {}));
    expect(another.family).toMatchObject({ partners: [another.person.id], children: ["kid"] });
    expect(another.tree.families).toHaveLength(2);
    expect(familiesAsChild(another.tree, "kid")).toHaveLength(2);
  });

  it("adds a new sibling to the person's first family, else a new family of the two", () => {
    const tree = threeGenerations();
    const sibling = value(run(tree, (t) => ops.addNewSibling(t, "cal", {})));
    expect(sibling.family.id).toBe("f_ab");
    expect(ids(siblingsOf(sibling.tree, "cal"))).toEqual(["cora", sibling.person.id]);
    const lone = value(ops.addNewSibling(treeOf([person("a")]), "a", {}));
    expect(lone.family).toMatchObject({ partners: [], children: ["a", lone.person.id] });
  });

  it("refuses to add a relative to a person who vanished", () => {
    const tree = threeGenerations();
    for (const outcome of [
      ops.addNewPartner(tree, "gone", {}),
      ops.addNewChild(tree, "gone", {}),
      ops.addNewParent(tree, "gone", "F", {}),
      ops.addNewSibling(tree, "gone", {}),
      ops.linkPartner(tree, "gone", "ada"),
      ops.linkParent(tree, "ada", "gone"),
      ops.linkChild(tree, "gone", "ada"),
      ops.linkSibling(tree, "ada", "gone"),
    ]) {
      expect(message(outcome)).toBe(ops.NO_PERSON);
    }
  });
});

describe("linking people already in the tree", () => {
  it.each([
    ["themself as parent", (t: FamilyTree) => ops.linkParent(t, "cal", "cal"), ops.OWN_PARENT],
    ["a grandchild as parent", (t: FamilyTree) => ops.linkParent(t, "gus", "cal"), ops.PARENT_LOOP],
    ["themself as child", (t: FamilyTree) => ops.linkChild(t, "cal", "cal"), ops.OWN_CHILD],
    [
      "an ancestor as child",
      (t: FamilyTree) => ops.linkChild(t, "cal", "gus"),
      "Gus Smith is already an ancestor of Cal Smith, so this would make a loop in the tree.",
    ],
    ["themself as sibling", (t: FamilyTree) => ops.linkSibling(t, "cal", "cal"), ops.OWN_SIBLING],
  ])("refuses %s", (_, operation, refusal) => {
    expect(message(run(threeGenerations(), operation))).toBe(refusal);
  });

  it("links a parent into the child's family with room", () => {
    const tree = treeOf([person("kid"), person("mum"), person("dad")], [family("f1", ["mum"], ["kid"])]);
    const next = changed(tree, (t) => ops.linkParent(t, "kid", "dad"));
    expect(next.families).toHaveLength(1);
    expect(next.families[0]!.partners).toEqual(["mum", "dad"]);
  });

  it("links a parent of a child whose parents' family is full into the parent's own family", () => {
    const tree = threeGenerations();
    const once = changed(tree, (t) => ops.linkParent(t, "cal", "ada"));
    const own = once.families[2]!;
    expect(own).toMatchObject({ partners: ["ada"], children: ["cal"] });
    expect(familiesAsChild(once, "cal")).toHaveLength(2);
    const withSolo = treeOf([...tree.people], [...tree.families, family("f_ada", ["ada"])]);
    const reused = changed(withSolo, (t) => ops.linkParent(t, "cal", "ada"));
    expect(reused.families).toHaveLength(3);
    expect(reused.families[2]!.children).toEqual(["cal"]);
  });

  it("links a child into the named family, else the parent's first family", () => {
    const tree = treeOf(
      [person("a"), person("b"), person("c"), person("kid")],
      [family("f1", ["a", "b"]), family("f2", ["a", "c"])],
    );
    expect(changed(tree, (t) => ops.linkChild(t, "a", "kid", "f2")).families[1]!.children).toEqual(["kid"]);
    expect(changed(tree, (t) => ops.linkChild(t, "a", "kid")).families[0]!.children).toEqual(["kid"]);
    expect(ids(childrenOf(value(ops.linkChild(treeOf([person("a"), person("kid")]), "a", "kid")), "a"))).toEqual([
      "kid",
    ]);
  });

  it("links a sibling into the person's first family, else into a new family of the two", () => {
    const tree = threeGenerations();
    expect(
      ids(
        siblingsOf(
          changed(tree, (t) => ops.linkSibling(t, "cal", "ada")),
          "cal",
        ),
      ),
    ).toEqual(["cora", "ada"]);
    const next = changed(tree, (t) => ops.linkSibling(t, "gus", "beth"));
    expect(next.families[2]).toMatchObject({ partners: [], children: ["gus", "beth"] });
  });
});

describe("unlinking and family edits", () => {
  it("unlinks a child with its pedigree and keeps a family left empty", () => {
    const tree = treeOf([person("a")], [family("f1", [], ["a"], { childTypes: { a: "foster" } })]);
    const next = changed(tree, (t) => ops.unlinkChild(t, "f1", "a"));
    expect(next.families[0]!.children).toEqual([]);
    expect(Object.keys(next.families[0]!.childTypes)).toEqual([]);
    expect(value(ops.unlinkChild(tree, "gone", "a"))).toBe(tree);
  });

  it("unlinks a partner and removes a family left with nobody", () => {
    const tree = treeOf([person("a"), person("b")], [family("f1", ["a"]), family("f2", ["b"], ["a"])]);
    expect(changed(tree, (t) => ops.unlinkPartner(t, "f1", "a")).families.map((f) => f.id)).toEqual(["f2"]);
    expect(changed(tree, (t) => ops.unlinkPartner(t, "f2", "b")).families[1]).toMatchObject({
      partners: [],
      children: ["a"],
    });
    expect(value(ops.unlinkPartner(tree, "gone", "a"))).toBe(tree);
  });

  it("removes a family and keeps its people", () => {
    const tree = threeGenerations();
    const next = changed(tree, (t) => ops.removeFamily(t, "f_ab"));
    expect(next.families.map((f) => f.id)).toEqual(["f_g"]);
    expect(next.people).toBe(tree.people);
    expect(value(ops.removeFamily(tree, "gone"))).toBe(tree);
  });

  it("updates a family's union, dates and notes but not its members", () => {
    const tree = threeGenerations();
    const next = changed(tree, (t) =>
      ops.updateFamily(t, "f_ab", {
        type: "marriage",
        marriage: { date: "1898", place: "Bristol" },
        notes: " registered \n",
        ...({ partners: ["ada"] } as object),
      }),
    );
    expect(next.families[0]).toMatchObject({
      type: "marriage",
      marriage: { date: "1898", place: "Bristol" },
      notes: " registered \n",
    });
    expect(next.families[0]!.partners).toEqual(["alan", "beth"]);
    expect(value(ops.updateFamily(tree, "gone", { notes: "x" }))).toBe(tree);
  });

  it("sets a child's pedigree, only for a child of that family", () => {
    const tree = threeGenerations();
    const next = changed(tree, (t) => ops.setChildPedigree(t, "f_ab", "cora", "adopted"));
    expect(parentsOf(next, "cora").map((p) => p.pedigree)).toEqual(["adopted", "adopted"]);
    expect(value(ops.setChildPedigree(tree, "f_ab", "ada", "step"))).toBe(tree);
    expect(value(ops.setChildPedigree(tree, "gone", "cora", "step"))).toBe(tree);
  });
});
