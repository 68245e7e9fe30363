import { describe, expect, it } from "vitest";
import { family, person, source, treeOf } from "../../testKit/testTrees";
import { changesOf, formOf, tagsOf } from "./detailsForm";
import { parentAndChildCounts } from "./PeopleTable";
import { photoSize } from "./preparePhoto";
import { relativeCandidates } from "./relativeCandidates";
import { citationCount } from "./SourcesTab";

describe("the details form", () => {
  it.each([
    ["paternal, , Ireland", ["paternal", "Ireland"]],
    [" one ,two,", ["one", "two"]],
    ["", []],
    [" , ", []],
  ])("tags typed as %j are %j", (text, tags) => {
    expect(tagsOf(text)).toEqual(tags);
  });

  it("saves every field as one change, texts trimmed but the notes", () => {
    const form = {
      ...formOf(person("p")),
      given: " Mary ",
      surname: "Smith ",
      birthDate: " 1899",
      deathPlace: " Leeds ",
      notes: "  kept as typed\n",
      tags: "a, b",
    };
    expect(changesOf(form)).toMatchObject({
      given: "Mary",
      surname: "Smith",
      birth: { date: "1899", place: "" },
      death: { date: "", place: "Leeds" },
      tags: ["a", "b"],
      notes: "  kept as typed\n",
    });
  });
});

describe("link candidates", () => {
  // gran > mum > me > kid; dad is mum's partner; cousin is unrelated by descent; sis is my sister.
  const tree = treeOf(
    [
      person("me"),
      person("mum", { sex: "F" }),
      person("dad", { sex: "M" }),
      person("gran"),
      person("kid"),
      person("sis"),
      person("cousin"),
      person("wife"),
    ],
    [family("p", ["mum", "dad"], ["me", "sis"]), family("g", ["gran"], ["mum"]), family("m", ["me", "wife"], ["kid"])],
  );
  const ids = (kind: Parameters<typeof relativeCandidates>[2]) =>
    relativeCandidates(tree, "me", kind)
      .map((p) => p.id)
      .sort();

  it.each([
    ["father", ["cousin", "gran", "sis", "wife"]],
    ["partner", ["cousin", "sis"]],
    ["child", ["cousin", "sis", "wife"]],
    ["sibling", ["cousin", "wife"]],
  ] as const)("for %s offer %j", (kind, expected) => {
    expect(ids(kind)).toEqual(expected);
  });
});

describe("photo sizes", () => {
  it.each([
    [4000, 3000, 320, 240],
    [200, 100, 200, 100],
    [3000, 4000, 240, 320],
    [10000, 1, 320, 1],
  ])("%i × %i is stored as %i × %i", (width, height, w, h) => {
    expect(photoSize(width, height)).toEqual({ width: w, height: h });
  });
});

describe("counts of the tables", () => {
  it("adds up the partners of every family a person is a child in", () => {
    const tree = treeOf(
      [person("c"), person("a"), person("b"), person("x"), person("y")],
      [family("birth", ["a", "b"], ["c"]), family("foster", ["x", "y"], ["c"])],
    );
    expect(parentAndChildCounts(tree, "c")).toEqual({ parents: 4, children: 0 });
    expect(parentAndChildCounts(tree, "a")).toEqual({ parents: 0, children: 1 });
  });

  it("counts a source's citations on people, facts and families", () => {
    const cite = { sourceId: "s1", page: "", confidence: "normal" as const };
    const fact = {
      id: "e1",
      type: "census" as const,
      label: "",
      date: "",
      place: "",
      note: "",
      citations: [cite, cite],
    };
    const tree = treeOf(
      [person("a", { citations: [cite], events: [fact] })],
      [family("f", ["a"], [], { citations: [cite] })],
      [source("s1"), source("s2")],
    );
    expect(citationCount(tree, "s1")).toBe(4);
    expect(citationCount(tree, "s2")).toBe(0);
  });
});
