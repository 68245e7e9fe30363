import { describe, expect, it } from "vitest";
import { normaliseTree, NOT_A_TREE } from "./normaliseTree";
import { message, value } from "../testKit/testOutcomes";

const PHOTO = "data:image/jpeg;base64,/9j/4AAQSkZJRg==";

describe("normaliseTree", () => {
  it.each([[null], [[]], ["tree"], [3]])("refuses %j", (raw) => {
    expect(message(normaliseTree(raw))).toBe(NOT_A_TREE);
  });

  it("makes a whole tree out of an empty object", () => {
    const tree = value(normaliseTree({}, "Imported"));
    expect(tree).toMatchObject({ name: "Imported", people: [], families: [], sources: [], rootId: null });
    expect(tree.id).toMatch(/^tree_/);
    expect(tree.updatedAt).toBe(tree.createdAt);
    expect(value(normaliseTree({ name: "  " })).name).toBe("Family tree");
  });

  it("keeps the first of two people or sources with one id and drops citations of other sources", () => {
    const tree = value(
      normaliseTree({
        sources: [{ id: "s1", title: " Census " }, { id: "s1", title: "Second" }, "junk"],
        people: [
          {
            id: "p1",
            given: " Ann ",
            citations: [
              { sourceId: "s1", page: 4, confidence: "high" },
              { sourceId: "s9" },
              { sourceId: "s1", confidence: "HIGH" },
            ],
          },
          { id: "p1", given: "Second" },
          7,
        ],
      }),
    );
    expect(tree.sources).toEqual([{ id: "s1", title: "Census", author: "", publication: "", url: "", note: "" }]);
    expect(tree.people).toHaveLength(1);
    expect(tree.people[0]).toMatchObject({ given: "Ann" });
    expect(tree.people[0]!.citations).toEqual([
      { sourceId: "s1", page: "", confidence: "high" },
      { sourceId: "s1", page: "", confidence: "normal" },
    ]);
  });

  it("reads each person field by its type", () => {
    const tree = value(
      normaliseTree({
        people: [
          {
            id: "p1",
            sex: "f",
            birth: { date: " 1899 ", place: 5 },
            death: { date: "1950" },
            notes: "  kept as is ",
            tags: ["a", "", 3, "b"],
            events: [{ type: "moon landing", label: " x ", citations: "no" }, null],
            photo: PHOTO,
          },
          { id: "p2", sex: 1, living: "no", death: "1950", photo: "javascript:alert(1)" },
          { id: "p3", sex: "z", living: false, photo: "data:text/html;base64,PHNjcmlwdD4=" },
        ],
      }),
    );
    const [first, second, third] = tree.people;
    expect(first).toMatchObject({
      sex: "F",
      birth: { date: "1899", place: "" },
      death: { date: "1950", place: "" },
      living: false,
      notes: "  kept as is ",
      tags: ["a", "b"],
      photo: PHOTO,
    });
    expect(first!.events).toHaveLength(1);
    expect(first!.events[0]).toMatchObject({ type: "other", label: " x ", date: "", citations: [] });
    expect(first!.events[0]!.id).toMatch(/^e_/);
    expect(second).toMatchObject({ sex: "U", living: true, photo: "" });
    expect(third).toMatchObject({ sex: "U", living: false, photo: "" });
  });

  it("keeps family links to known people only, two partners at most, never a partner as child", () => {
    const tree = value(
      normaliseTree({
        people: [{ id: "a" }, { id: "b" }, { id: "c" }, { id: "d" }],
        families: [
          {
            id: "f1",
            partners: ["a", "a", "ghost", "b", "c"],
            children: ["b", "c", "d", "d", "ghost", 4],
            childTypes: { c: "adopted", d: "cousin", ghost: "foster", a: "step" },
            type: "wedding",
            marriage: { date: " 1898 " },
          },
          { id: "f2" },
        ],
      }),
    );
    const [f1, f2] = tree.families;
    expect(f1).toMatchObject({
      partners: ["a", "b"],
      children: ["c", "d"],
      type: "unknown",
      marriage: { date: "1898", place: "" },
    });
    expect({ ...f1!.childTypes }).toEqual({ c: "adopted" });
    expect(Object.getPrototypeOf(f1!.childTypes)).toBeNull();
    expect(f2).toMatchObject({ id: "f2", partners: [], children: [] });
  });

  it("gives a repeated family id a new id", () => {
    const tree = value(
      normaliseTree({
        families: [
          { id: "f1", notes: "first" },
          { id: "f1", notes: "second" },
        ],
      }),
    );
    expect(tree.families.map((f) => f.notes)).toEqual(["first", "second"]);
    expect(tree.families[0]!.id).toBe("f1");
    expect(tree.families[1]!.id).toMatch(/^f_/);
  });

  it("reads ids that name object members as plain ids", () => {
    const raw = JSON.parse(
      '{"people":[{"id":"__proto__"},{"id":"constructor"}],"families":[{"id":"f","partners":["__proto__"],"children":["constructor"],"childTypes":{"__proto__":"step","constructor":"foster"}}]}',
    );
    const tree = value(normaliseTree(raw));
    expect(tree.people.map((p) => p.id)).toEqual(["__proto__", "constructor"]);
    expect(tree.families[0]!.partners).toEqual(["__proto__"]);
    expect(tree.families[0]!.childTypes.constructor).toBe("foster");
    expect(Object.keys(tree.families[0]!.childTypes)).toEqual(["constructor"]);
    const bare = value(normaliseTree({ families: [{ children: [], childTypes: {} }], people: [{ id: "toString" }] }));
    expect(bare.families[0]!.childTypes.toString).toBeUndefined();
  });

  it("keeps a starting person of the tree, else the first person", () => {
    expect(value(normaliseTree({ people: [{ id: "a" }, { id: "b" }], rootId: "b" })).rootId).toBe("b");
    expect(value(normaliseTree({ people: [{ id: "a" }, { id: "b" }], rootId: "zz" })).rootId).toBe("a");
    expect(value(normaliseTree({ createdAt: "2020-01-01T00:00:00.000Z" })).updatedAt).toBe("2020-01-01T00:00:00.000Z");
  });
});
