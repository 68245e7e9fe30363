// Searching and sorting the people list.
import { displayName, nameSortKey, yearOf } from "./names";
import type { FamilyTree, TreePerson } from "./records";
import { textRanks } from "./textOrder";

export type PeopleOrder = "name" | "birth" | "death" | "recent";

/** The orders of the sort menu, in its order. */
export const PEOPLE_ORDERS: ReadonlyArray<{ id: PeopleOrder; label: string }> = [
  { id: "name", label: "Surname" },
  { id: "birth", label: "Birth year" },
  { id: "death", label: "Death year" },
  { id: "recent", label: "Last added" },
];

// Person records are never changed in place, so a record's text is made once.
const searchTexts = new WeakMap<TreePerson, string>();

/** Everything a search looks through, lower-cased. A fact's kind is not part of it. */
function searchText(person: TreePerson): string {
  let found = searchTexts.get(person);
  if (found === undefined) {
    const parts = [
      displayName(person),
      person.maiden,
      person.nickname,
      person.suffix,
      person.occupation,
      person.tags.join(" "),
      person.notes,
      person.birth.date,
      person.birth.place,
      person.death.date,
      person.death.place,
    ];
    for (const fact of person.events) parts.push(fact.label, fact.date, fact.place, fact.note);
    found = parts.join(" ").toLowerCase();
    searchTexts.set(person, found);
  }
  return found;
}

/** The lower-cased words of a query. */
function queryWords(query: string): string[] {
  return query
    .toLowerCase()
    .split(/\s+/)
    .filter((piece) => piece !== "");
}

const holdsEvery = (person: TreePerson, words: readonly string[]) => {
  const haystack = searchText(person);
  return words.every((word) => haystack.includes(word));
};

/** For tests and the benchmark: the people whose text holds every word of the query, in tree order. */
export function searchPeople(tree: FamilyTree, query: string): TreePerson[] {
  const words = queryWords(query);
  if (words.length === 0) return tree.people.slice();
  return tree.people.filter((person) => holdsEvery(person, words));
}

// The tree's people in each order, sorted once per tree value (trees are never changed in
// place), or handed over ready with a tree that came from the trees' worker.
const sortedTrees = new WeakMap<FamilyTree, Map<PeopleOrder, readonly TreePerson[]>>();

/** Keeps `people` (the tree's people, sorted by `sortPeople`) as the tree's list in that order. */
export function keepSortedPeople(tree: FamilyTree, order: PeopleOrder, people: readonly TreePerson[]): void {
  let known = sortedTrees.get(tree);
  if (!known) sortedTrees.set(tree, (known = new Map()));
  known.set(order, people);
}

function sortedPeople(tree: FamilyTree, order: PeopleOrder): readonly TreePerson[] {
  const known = sortedTrees.get(tree)?.get(order);
  if (known) return known;
  const sorted = sortPeople(tree.people, order);
  keepSortedPeople(tree, order, sorted);
  return sorted;
}

/**
 * The people the query finds, in the order: what sorting the search's answer gives. The tree's
 * sorted list is filtered, so a new query sorts nothing (the sort is stable, so picking from
 * the sorted whole keeps the order a sort of the part would give).
 */
export function foundPeople(tree: FamilyTree, query: string, order: PeopleOrder): TreePerson[] {
  const sorted = sortedPeople(tree, order);
  const words = queryWords(query);
  return words.length === 0 ? sorted.slice() : sorted.filter((person) => holdsEvery(person, words));
}

/** A sorted copy of the people. */
export function sortPeople(people: readonly TreePerson[], order: PeopleOrder): TreePerson[] {
  const keyed = people.map((person) => ({ person, name: nameSortKey(person) }));
  if (order === "recent") {
    const ids = textRanks(keyed.map((entry) => entry.person.id));
    return keyed.map((entry) => entry.person).sort((a, b) => ids.get(b.id)! - ids.get(a.id)!);
  }
  const names = textRanks(keyed.map((entry) => entry.name));
  const byName = (a: (typeof keyed)[number], b: (typeof keyed)[number]) => names.get(a.name)! - names.get(b.name)!;
  if (order === "birth" || order === "death") {
    const years = new Map(keyed.map((entry) => [entry, yearOf(entry.person[order].date)]));
    keyed.sort((a, b) => {
      const ya = years.get(a) ?? null;
      const yb = years.get(b) ?? null;
      if (ya !== null && yb !== null && ya !== yb) return ya - yb;
      if (ya === null && yb !== null) return 1;
      if (ya !== null && yb === null) return -1;
      return byName(a, b);
    });
  } else {
    keyed.sort(byName);
  }
  return keyed.map((entry) => entry.person);
}
