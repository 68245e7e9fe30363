import { describe, expect, it } from "vitest";
import { cutLongTexts, LINE_TEXT_KEPT, NOTE_TEXT_KEPT } from "./longTexts";
import type { FamilyTree } from "./records";
import { family, person, source, treeOf } from "../testKit/testTrees";

const LINE = "n".repeat(LINE_TEXT_KEPT + 1);
const NOTE = "w".repeat(NOTE_TEXT_KEPT + 1);
const fact = { id: "e", type: "census" as const, label: "", date: "", place: "", note: "", citations: [] };
const citation = { sourceId: "s", page: "", confidence: "normal" as const };

/** A tree holding one record of each kind, the texts short but for `long`. */
function treeWith(long: (tree: FamilyTree) => void): FamilyTree {
  const tree = treeOf(
    [person("p", { events: [{ ...fact, citations: [{ ...citation }] }], citations: [{ ...citation }] })],
    [family("f", ["p"], [], { citations: [{ ...citation }] })],
    [source("s")],
    { name: "Tree" },
  );
  long(tree);
  return tree;
}

describe("cutLongTexts", () => {
  it.each<[string, (tree: FamilyTree) => string, (tree: FamilyTree, text: string) => void, number]>([
    ["the tree's name", (t) => t.name, (t, x) => (t.name = x), LINE_TEXT_KEPT],
    ["a given name", (t) => t.people[0]!.given, (t, x) => (t.people[0]!.given = x), LINE_TEXT_KEPT],
    ["a surname", (t) => t.people[0]!.surname, (t, x) => (t.people[0]!.surname = x), LINE_TEXT_KEPT],
    ["a maiden name", (t) => t.people[0]!.maiden, (t, x) => (t.people[0]!.maiden = x), LINE_TEXT_KEPT],
    ["a nickname", (t) => t.people[0]!.nickname, (t, x) => (t.people[0]!.nickname = x), LINE_TEXT_KEPT],
    ["a suffix", (t) => t.people[0]!.suffix, (t, x) => (t.people[0]!.suffix = x), LINE_TEXT_KEPT],
    ["an occupation", (t) => t.people[0]!.occupation, (t, x) => (t.people[0]!.occupation = x), LINE_TEXT_KEPT],
    ["a birth date", (t) => t.people[0]!.birth.date, (t, x) => (t.people[0]!.birth.date = x), LINE_TEXT_KEPT],
    ["a death place", (t) => t.people[0]!.death.place, (t, x) => (t.people[0]!.death.place = x), LINE_TEXT_KEPT],
    [
      "a fact's label",
      (t) => t.people[0]!.events[0]!.label,
      (t, x) => (t.people[0]!.events[0]!.label = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a fact's place",
      (t) => t.people[0]!.events[0]!.place,
      (t, x) => (t.people[0]!.events[0]!.place = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a fact's citation page",
      (t) => t.people[0]!.events[0]!.citations[0]!.page,
      (t, x) => (t.people[0]!.events[0]!.citations[0]!.page = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a person's citation page",
      (t) => t.people[0]!.citations[0]!.page,
      (t, x) => (t.people[0]!.citations[0]!.page = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a marriage date",
      (t) => t.families[0]!.marriage.date,
      (t, x) => (t.families[0]!.marriage.date = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a divorce place",
      (t) => t.families[0]!.divorce.place,
      (t, x) => (t.families[0]!.divorce.place = x),
      LINE_TEXT_KEPT,
    ],
    [
      "a family's citation page",
      (t) => t.families[0]!.citations[0]!.page,
      (t, x) => (t.families[0]!.citations[0]!.page = x),
      LINE_TEXT_KEPT,
    ],
    ["a source's title", (t) => t.sources[0]!.title, (t, x) => (t.sources[0]!.title = x), LINE_TEXT_KEPT],
    ["a source's link", (t) => t.sources[0]!.url, (t, x) => (t.sources[0]!.url = x), LINE_TEXT_KEPT],
    ["a person's notes", (t) => t.people[0]!.notes, (t, x) => (t.people[0]!.notes = x), NOTE_TEXT_KEPT],
    [
      "a fact's note",
      (t) => t.people[0]!.events[0]!.note,
      (t, x) => (t.people[0]!.events[0]!.note = x),
      NOTE_TEXT_KEPT,
    ],
    ["a family's notes", (t) => t.families[0]!.notes, (t, x) => (t.families[0]!.notes = x), NOTE_TEXT_KEPT],
    ["a source's note", (t) => t.sources[0]!.note, (t, x) => (t.sources[0]!.note = x), NOTE_TEXT_KEPT],
  ])("cuts %s one past its length, and keeps it whole at its length", (_, read, write, kept) => {
    const over = treeWith((t) => write(t, (kept === LINE_TEXT_KEPT ? LINE : NOTE).slice(0, kept + 1)));
    expect(cutLongTexts(over)).toBe(1);
    expect(read(over)).toHaveLength(kept);
    const at = treeWith((t) => write(t, "x".repeat(kept)));
    expect(cutLongTexts(at)).toBe(0);
    expect(read(at)).toHaveLength(kept);
  });

  it("never cuts between the halves of a character beyond the first plane", () => {
    const tree = treeWith((t) => (t.people[0]!.given = `${"a".repeat(LINE_TEXT_KEPT - 1)}\u{1F333}\u{1F333}`));
    expect(cutLongTexts(tree)).toBe(1);
    expect(tree.people[0]!.given).toBe(`${"a".repeat(LINE_TEXT_KEPT - 1)}\u{1F333}`);
  });
});
