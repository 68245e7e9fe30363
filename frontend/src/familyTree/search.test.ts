import { describe, expect, it } from "vitest";
import { foundPeople, PEOPLE_ORDERS, searchPeople, sortPeople } from "./search";
import { person, treeOf } from "../testKit/testTrees";

const tree = treeOf([
  person("p1", { given: "John", surname: "Smith", birth: { date: "1899", place: "Bristol" }, tags: ["paternal"] }),
  person("p2", { given: "Jane", surname: "Smith", birth: { date: "about 1900", place: "" }, maiden: "Cole" }),
  person("p3", {
    given: "Ann",
    surname: "Bell",
    events: [
      { id: "e1", type: "residence", label: "", date: "1911", place: "Leeds", note: "with her aunt", citations: [] },
    ],
  }),
  person("p4", {
    given: "Otto",
    surname: "Adams",
    events: [{ id: "e2", type: "other", label: "Emigration", date: "", place: "", note: "", citations: [] }],
  }),
]);

const found = (query: string) => searchPeople(tree, query).map((p) => p.id);

describe("searchPeople", () => {
  it.each([
    ["smith 1899", ["p1"]],
    ["SMITH", ["p1", "p2"]],
    ["   ", ["p1", "p2", "p3", "p4"]],
    ["", ["p1", "p2", "p3", "p4"]],
    ["residence", []],
    ["leeds aunt", ["p3"]],
    ["emigration", ["p4"]],
    ["cole", ["p2"]],
    ["patern", ["p1"]],
    ["smith leeds", []],
  ])("%j finds %j", (query, ids) => {
    expect(found(query)).toEqual(ids);
  });
});

describe("sortPeople", () => {
  const people = [
    person("p_b", { surname: "Young", birth: { date: "1880", place: "" } }),
    person("p_a", { surname: "Brown", birth: { date: "about 1872", place: "" }, death: { date: "1950", place: "" } }),
    person("p_d", { surname: "Zeller" }),
    person("p_c", { surname: "\u00c5berg", given: "Eva", death: { date: "1920", place: "" } }),
    person("p_e", { surname: "adams" }),
  ];
  const order = (by: Parameters<typeof sortPeople>[1]) => sortPeople(people, by).map((p) => p.surname);

  it("sorts by surname with locale-aware comparison, without changing the list given", () => {
    expect(order("name")).toEqual(["\u00c5berg", "adams", "Brown", "Young", "Zeller"]);
    expect(people[0]!.surname).toBe("Young");
  });

  it("sorts by birth or death year, people without one last in surname order", () => {
    expect(order("birth")).toEqual(["Brown", "Young", "\u00c5berg", "adams", "Zeller"]);
    expect(order("death")).toEqual(["\u00c5berg", "Brown", "adams", "Young", "Zeller"]);
  });

  it("puts the last added first", () => {
    expect(sortPeople(people, "recent").map((p) => p.id)).toEqual(["p_e", "p_d", "p_c", "p_b", "p_a"]);
  });
});

describe("foundPeople", () => {
  const queries = ["", "smith", "19", "zzz", "e"];
  it.each(PEOPLE_ORDERS.flatMap(({ id }) => queries.map((query) => [query, id] as const)))(
    "%j in the order %s is the search's answer sorted",
    (query, order) => {
      expect(foundPeople(tree, query, order)).toEqual(sortPeople(searchPeople(tree, query), order));
    },
  );
});
