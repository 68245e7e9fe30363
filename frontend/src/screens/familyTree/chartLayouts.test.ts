import { describe, expect, it } from "vitest";
import { family, person, threeGenerations, treeOf } from "../../testKit/testTrees";
import {
  ancestorLayout,
  chartLayout,
  descendantLayout,
  everyoneLayout,
  fanLayout,
  hourglassLayout,
  truncateLabel,
  type CardLayout,
} from "./chartLayouts";

/** Each card as "id x,y role", and the links as "from>to kind". */
const cards = (layout: CardLayout) => layout.nodes.map((n) => `${n.personId} ${n.x},${n.y} ${n.role}`);
const links = (layout: CardLayout) => layout.links.map((l) => `${l.from}>${l.to} ${l.kind}`);

/** Everyone's father up to a great-great-grandfather: me, f1 .. f4. */
const fatherLine = () =>
  treeOf(
    ["me", "f1", "f2", "f3", "f4"].map((id) => person(id, { sex: "M" })),
    [
      family("a", ["f1"], ["me"]),
      family("b", ["f2"], ["f1"]),
      family("c", ["f3"], ["f2"]),
      family("d", ["f4"], ["f3"]),
    ],
  );

describe("ancestor layout", () => {
  it("is one card for a person without parents", () => {
    const layout = ancestorLayout(treeOf([person("me")]), "me", 4);
    expect(cards(layout)).toEqual(["me 0,0 focus"]);
    expect([layout.width, layout.height]).toEqual([176, 72]);
  });

  it("centres every ancestor over the slots of their parents, fathers at 2n and mothers at 2n + 1", () => {
    const tree = treeOf(
      [
        person("me"),
        person("mum", { sex: "F" }),
        person("dad", { sex: "M" }),
        person("gm1", { sex: "F" }),
        person("gf1", { sex: "M" }),
        person("gm2", { sex: "F" }),
        person("gf2", { sex: "M" }),
      ],
      [
        family("p", ["mum", "dad"], ["me"]),
        family("g1", ["gm1", "gf1"], ["dad"]),
        family("g2", ["gm2", "gf2"], ["mum"]),
      ],
    );
    const layout = ancestorLayout(tree, "me", 2);
    expect(cards(layout).sort()).toEqual(
      [
        "me 306,272 focus",
        "dad 102,136 ancestor",
        "mum 510,136 ancestor",
        "gf1 0,0 ancestor",
        "gm1 204,0 ancestor",
        "gf2 408,0 ancestor",
        "gm2 612,0 ancestor",
      ].sort(),
    );
    expect([layout.width, layout.height]).toEqual([788, 344]);
    expect(links(layout).sort()).toEqual([
      "dad>me parent",
      "gf1>dad parent",
      "gf2>mum parent",
      "gm1>dad parent",
      "gm2>mum parent",
      "mum>me parent",
    ]);
  });

  it("puts a mother recorded alone at the father's number", () => {
    const tree = treeOf([person("me"), person("mum", { sex: "F" })], [family("p", ["mum"], ["me"])]);
    expect(cards(ancestorLayout(tree, "me", 1))).toEqual(["me 102,136 focus", "mum 0,0 ancestor"]);
  });

  it("with four generations stands the starting person 8 × 204 − 88 from the left edge of the top row's slots", () => {
    const layout = ancestorLayout(fatherLine(), "me", 4);
    const at = (id: string) => layout.nodes.find((n) => n.personId === id)!;
    // The top row's first card is at 204 / 2 − 88 before normalising.
    expect(at("me").x - at("f4").x).toBe(8 * 204 - 88 - (102 - 88));
    expect(at("f4").y).toBe(0);
    expect(at("me").y).toBe(4 * 136);
  });
});

describe("descendant layout", () => {
  it("puts a person's two partners beside them and centres the children under the block", () => {
    const tree = treeOf(
      [person("p"), person("q"), person("r"), person("c1"), person("c2")],
      [family("pq", ["p", "q"], ["c1"]), family("pr", ["p", "r"], ["c2"])],
    );
    const layout = descendantLayout(tree, "p", 4);
    expect(cards(layout)).toEqual([
      "p 0,0 focus",
      "q 204,0 partner",
      "r 408,0 partner",
      "c1 88,136 descendant",
      "c2 320,136 descendant",
    ]);
    expect(links(layout)).toEqual(["p>q partner", "p>r partner", "p>c1 parent", "p>c2 parent"]);
    expect([layout.width, layout.height]).toEqual([584, 208]);
  });

  it("stops at the number of generations and draws a descendant met twice once", () => {
    // Cousins who married: their child is reached through both of them.
    const tree = treeOf(
      [person("top"), person("a"), person("b"), person("kid"), person("grand")],
      [family("t", ["top"], ["a", "b"]), family("ab", ["a", "b"], ["kid"]), family("k", ["kid"], ["grand"])],
    );
    const ids = (generations: number) => descendantLayout(tree, "top", generations).nodes.map((n) => n.personId);
    // Partners stand beside each of their cards; the child of both is drawn under the first only.
    expect(ids(1)).toEqual(["top", "a", "b", "b", "a"]);
    expect(ids(3)).toEqual(["top", "a", "b", "kid", "grand", "b", "a"]);
  });
});

describe("hourglass layout", () => {
  it("draws the starting person once, ancestors above and descendants below, partners without a line", () => {
    const layout = hourglassLayout(threeGenerations(), "alan", 2);
    expect(cards(layout)).toEqual([
      "alan 204,136 focus",
      "gus 0,0 ancestor",
      "gwen 408,0 ancestor",
      "beth 408,136 partner",
      "cal 190,272 descendant",
      "cora 422,272 descendant",
    ]);
    expect(links(layout)).toEqual(["gus>alan parent", "gwen>alan parent", "alan>cal parent", "alan>cora parent"]);
  });
});

describe("everyone layout", () => {
  it("keeps the generations asked for, couples side by side, the focus row in one colour", () => {
    const tree = treeOf(
      [
        person("me", { given: "Ann", surname: "Bell" }),
        person("p1"),
        person("p2"),
        person("p3"),
        person("p4"),
        person("pa", { given: "Dan", surname: "Cole" }),
        person("sib", { given: "Sue", surname: "Bell" }),
      ],
      [
        family("f1", ["p1"], ["me", "sib"]),
        family("f2", ["p2"], ["p1"]),
        family("f3", ["p3"], ["p2"]),
        family("f4", ["p4"], ["p3"]),
        family("m", ["me", "pa"]),
      ],
    );
    const layout = everyoneLayout(tree, "me", 2);
    expect(cards(layout)).toEqual([
      "p2 0,0 ancestor",
      "p1 0,136 ancestor",
      "me 0,272 focus",
      "pa 204,272 focus",
      "sib 436,272 focus",
    ]);
    expect(links(layout)).toEqual(["me>pa partner", "p1>me parent", "p1>sib parent", "p2>p1 parent"]);
  });
});

describe("chart layout", () => {
  it.each([
    ["no starting person", null, "hourglass", 4, 0],
    ["a starting person not in the tree", "nobody", "hourglass", 4, 0],
    ["an unknown layout id draws everyone", "alan", "whatever", 4, 7],
    ["generations below 1 are one", "alan", "ancestor", 0.2, 3],
  ])("%s", (_, start, layout, generations, count) => {
    expect(chartLayout(threeGenerations(), start, layout as never, generations).nodes).toHaveLength(count);
  });

  it("gives width and height 0 when empty", () => {
    expect(chartLayout(threeGenerations(), null, "full", 4)).toEqual({ nodes: [], links: [], width: 0, height: 0 });
  });
});

describe("fan layout", () => {
  it("is a half disc of rings around the starting person", () => {
    const fan = fanLayout(threeGenerations(), "alan", 1);
    expect(fan).toMatchObject({ rootId: "alan", centreX: 170, centreY: 170, width: 340, height: 206 });
    expect(fan.segments).toEqual([
      {
        personId: "gus",
        sosa: 2,
        generation: 1,
        startAngle: Math.PI,
        endAngle: 1.5 * Math.PI,
        innerRadius: 66,
        outerRadius: 158,
      },
      {
        personId: "gwen",
        sosa: 3,
        generation: 1,
        startAngle: 1.5 * Math.PI,
        endAngle: 2 * Math.PI,
        innerRadius: 66,
        outerRadius: 158,
      },
    ]);
  });

  it("holds 1022 segments at nine generations (and at more), empty places without a person", () => {
    const fan = fanLayout(threeGenerations(), "alan", 40);
    expect(fan.segments).toHaveLength(1022);
    expect(fan.segments.filter((s) => s.personId !== null)).toHaveLength(2);
    expect(fan.width).toBe(2 * (66 + 92 * 9) + 24);
  });
});

describe("truncateLabel", () => {
  it.each([
    ["Alexandra Katharina Smith", 17, "Alexandra\u2026"],
    ["Seventeen letters", 17, "Seventeen letters"],
    ["Bartholomew Featherstonehaugh", 17, "Bartholomew\u2026"],
    ["Abcdefghijklmnopqrstuvwxyz", 17, "Abcdefghijklmnop\u2026"],
    ["Ann Featherstonehaugh-Smythe", 17, "Ann Featherstone\u2026"],
  ])("%s cut to %i is %s", (text, n, expected) => {
    expect(truncateLabel(text, n)).toBe(expected);
  });
});
