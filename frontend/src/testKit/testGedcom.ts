// A tree with every kind of record for the GEDCOM tests, and its shape with
// the ids that a file cannot carry replaced by positions.
import type { FamilyTree } from "../familyTree/records";
import { family, person, source, treeOf } from "./testTrees";

export const EXPORT_DAY = new Date("2026-03-07T10:00:00.000Z");

export function smithFamily(): FamilyTree {
  return treeOf(
    [
      person("p1", {
        given: "Mary",
        middle: "Ann",
        surname: "Smith",
        maiden: "Cole",
        nickname: "Molly",
        suffix: "Jr",
        sex: "F",
        birth: { date: "12 Mar 1899", place: "Bristol" },
        living: false,
        occupation: "Teacher",
        events: [
          {
            id: "e1",
            type: "other",
            label: "",
            date: "1901",
            place: "",
            note: "",
            citations: [{ sourceId: "s2", page: "", confidence: "low" }],
          },
          {
            id: "e2",
            type: "residence",
            label: "",
            date: "1911",
            place: "Leeds",
            note: "With her aunt",
            citations: [],
          },
        ],
        notes: "First line\n\nThird line",
        citations: [{ sourceId: "s1", page: "p. 12", confidence: "high" }],
        photo: "data:image/jpeg;base64,AA==",
        tags: ["maternal"],
      }),
      person("p2", {
        given: "John",
        surname: "Smith",
        sex: "M",
        birth: { date: "", place: "Hull" },
        occupation: "Sailor\r\n0 @I9@ INDI",
      }),
      person("p3", { given: "Ann", surname: "Bell", sex: "F" }),
      person("p4"),
      person("p5", { given: "Kid", sex: "X" }),
    ],
    [
      family("f1", ["p3", "p1"], ["p5"], {
        childTypes: { p5: "step" },
        type: "marriage",
        marriage: { date: "1898", place: "Bath" },
        divorce: { date: "", place: "York" },
        notes: "Met in Bath",
        citations: [{ sourceId: "s1", page: "", confidence: "normal" }],
      }),
      family("f2", ["p1", "p2"], ["p4"]),
      family("f3", [], ["p2"]),
    ],
    [
      source("s1", { title: "1881 census", author: "GRO", url: "https://example.org/c", note: "Line one\nLine two" }),
      source("s2", { title: "Family Bible" }),
    ],
    { name: "The  Smith\tfamily", rootId: "p2" },
  );
}

/** The tree with record ids replaced by list positions and the times left out. */
export function shape(tree: FamilyTree): unknown {
  const at = (ids: string[], prefix: string) => new Map(ids.map((id, n) => [id, `${prefix}${n + 1}`]));
  const people = at(
    tree.people.map((p) => p.id),
    "I",
  );
  const sources = at(
    tree.sources.map((s) => s.id),
    "S",
  );
  const cite = (list: FamilyTree["people"][number]["citations"]) =>
    list.map((c) => ({ ...c, sourceId: sources.get(c.sourceId) }));
  return {
    name: tree.name,
    rootId: tree.rootId === null ? null : people.get(tree.rootId),
    sources: tree.sources.map(({ id: _id, ...rest }) => rest),
    people: tree.people.map(({ id: _id, events, citations, ...rest }) => ({
      ...rest,
      citations: cite(citations),
      events: events.map(({ id: _fact, citations: factCitations, ...fact }) => ({
        ...fact,
        citations: cite(factCitations),
      })),
    })),
    families: tree.families.map(({ id: _id, partners, children, childTypes, citations, ...rest }) => ({
      ...rest,
      partners: partners.map((id) => people.get(id)),
      children: children.map((id) => [people.get(id), childTypes[id] ?? "birth"]),
      citations: cite(citations),
    })),
  };
}
