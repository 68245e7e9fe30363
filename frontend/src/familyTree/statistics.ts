// Counts and measures of a tree for the Statistics tab.
import { ageAtDeath, yearOf } from "./names";
import { placeSteps } from "./places";
import type { FamilyTree } from "./records";
import { familiesAsChild, generationMapSteps, rangeOf } from "./relations";
import { compareText } from "./textOrder";
import { RECORD_STEP, runWhole, sortSteps, type Steps } from "../webView/slicedWork";

export interface TreeStatistics {
  people: number;
  families: number;
  sources: number;
  generations: number;
  living: number;
  deceased: number;
  events: number;
  places: number;
  photos: number;
  earliestYear: number | null;
  latestYear: number | null;
  averageLifespan: number | null;
  completeness: number;
  childrenPerFamily: number | null;
  largestFamily: { familyId: string; children: number } | null;
  oldest: { personId: string; years: number } | null;
  youngest: { personId: string; years: number } | null;
  surnames: Array<{ name: string; count: number }>;
}

/**
 * total / count rounded half up to `decimals` places, in whole numbers only:
 * 7 / 20 is 0.35 exactly and gives 0.4, where 0.35 * 10 in floating point
 * would round down.
 */
export function roundedMean(total: number, count: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.floor((2 * total * scale + count) / (2 * count)) / scale;
}

/** Whether the person has a parent other than themself. */
function hasParent(tree: FamilyTree, personId: string): boolean {
  return familiesAsChild(tree, personId).some((family) => family.partners.some((id) => id !== personId));
}

export function treeStatistics(tree: FamilyTree): TreeStatistics {
  return runWhole(statisticsSteps(tree));
}

/** treeStatistics in steps, so a large tree's statistics can be worked out between frames. */
export function* statisticsSteps(tree: FamilyTree): Steps<TreeStatistics> {
  const startId = tree.rootId ?? tree.people[0]?.id;
  const generations = startId === undefined ? new Map<string, number>() : yield* generationMapSteps(tree, startId);
  const range = rangeOf(generations);

  let living = 0;
  let events = 0;
  let photos = 0;
  let earliestYear: number | null = null;
  let latestYear: number | null = null;
  let lifespanTotal = 0;
  let lifespanCount = 0;
  let oldest: TreeStatistics["oldest"] = null;
  let youngest: TreeStatistics["youngest"] = null;
  let checks = 0;
  let passed = 0;
  let handled = 0;
  const surnames = new Map<string, { name: string; count: number }>();

  const seeYear = (date: string) => {
    const year = yearOf(date);
    if (year === null) return;
    if (earliestYear === null || year < earliestYear) earliestYear = year;
    if (latestYear === null || year > latestYear) latestYear = year;
  };
  const check = (passes: boolean) => {
    checks += 1;
    if (passes) passed += 1;
  };

  for (const person of tree.people) {
    if (++handled % RECORD_STEP === 0) yield;
    if (person.living) living += 1;
    events += person.events.length;
    if (person.photo !== "") photos += 1;
    seeYear(person.birth.date);
    seeYear(person.death.date);
    for (const fact of person.events) seeYear(fact.date);

    const age = ageAtDeath(person);
    if (age !== null) {
      lifespanTotal += age;
      lifespanCount += 1;
      if (oldest === null || age > oldest.years) oldest = { personId: person.id, years: age };
      if (youngest === null || age < youngest.years) youngest = { personId: person.id, years: age };
    }

    check(person.birth.date.trim() !== "");
    check(person.birth.place.trim() !== "");
    if (!person.living) {
      check(person.death.date.trim() !== "");
      check(person.death.place.trim() !== "");
    }
    const generation = generations.get(person.id);
    if (generation !== undefined && generation > range.min) check(hasParent(tree, person.id));

    const surname = person.surname.trim();
    const key = surname === "" ? "" : `=${surname.toLowerCase()}`;
    const group = surnames.get(key);
    if (group) group.count += 1;
    else surnames.set(key, { name: surname === "" ? "No surname" : surname, count: 1 });
  }

  let childTotal = 0;
  let largestFamily: TreeStatistics["largestFamily"] = null;
  for (const family of tree.families) {
    if (++handled % RECORD_STEP === 0) yield;
    childTotal += family.children.length;
    if (family.children.length > (largestFamily?.children ?? 0)) {
      largestFamily = { familyId: family.id, children: family.children.length };
    }
  }

  const places = (yield* placeSteps(tree)).length;
  const surnameGroups = yield* sortSteps(
    [...surnames.values()],
    (a, b) => b.count - a.count || compareText(a.name, b.name),
  );
  return {
    people: tree.people.length,
    families: tree.families.length,
    sources: tree.sources.length,
    generations: range.rows,
    living,
    deceased: tree.people.length - living,
    events,
    places,
    photos,
    earliestYear,
    latestYear,
    averageLifespan: lifespanCount === 0 ? null : roundedMean(lifespanTotal, lifespanCount, 1),
    completeness: checks === 0 ? 0 : roundedMean(passed * 100, checks, 0),
    childrenPerFamily: tree.families.length === 0 ? null : roundedMean(childTotal, tree.families.length, 1),
    largestFamily,
    oldest,
    youngest,
    surnames: surnameGroups,
  };
}
