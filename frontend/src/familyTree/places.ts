// Every place named in a tree, with how often and for whom.
import type { FamilyTree } from "./records";
import { RECORD_STEP, runWhole, sortSteps, type Steps } from "../webView/slicedWork";
import { compareText } from "./textOrder";

export interface PlaceEntry {
  name: string;
  count: number;
  personIds: string[];
}

/** Places grouped by their exact trimmed text, sorted by name. */
export function collectPlaces(tree: FamilyTree): PlaceEntry[] {
  return runWhole(placeSteps(tree));
}

/** collectPlaces in steps, so a large tree's places can be worked out between frames. */
export function* placeSteps(tree: FamilyTree): Steps<PlaceEntry[]> {
  let handled = 0;
  const entries = new Map<string, { entry: PlaceEntry; people: Set<string> }>();
  const credit = (place: string, personId: string) => {
    const name = place.trim();
    if (name === "") return;
    let found = entries.get(name);
    if (!found) {
      found = { entry: { name, count: 0, personIds: [] }, people: new Set() };
      entries.set(name, found);
    }
    found.entry.count += 1;
    if (!found.people.has(personId)) {
      found.people.add(personId);
      found.entry.personIds.push(personId);
    }
  };
  for (const person of tree.people) {
    if (++handled % RECORD_STEP === 0) yield;
    credit(person.birth.place, person.id);
    credit(person.death.place, person.id);
    for (const fact of person.events) credit(fact.place, person.id);
  }
  for (const family of tree.families) {
    if (++handled % RECORD_STEP === 0) yield;
    const credited = family.partners[0] ?? family.children[0];
    if (credited === undefined) continue;
    credit(family.marriage.place, credited);
    credit(family.divorce.place, credited);
  }
  return yield* sortSteps(
    [...entries.values()].map((found) => found.entry),
    (a, b) => compareText(a.name, b.name),
  );
}
