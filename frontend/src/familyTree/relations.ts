// Lookups and relationship queries over a tree. Each tree value gets one
// index of maps, made on first use and kept while the value lives (trees are
// never changed in place), so no query scans the people or families.
import type { FamilyTree, Pedigree, TreeFamily, TreePerson, TreeSource } from "./records";
import { RECORD_STEP, runWhole, type Steps } from "../webView/slicedWork";

interface TreeIndex {
  people: Map<string, TreePerson>;
  families: Map<string, TreeFamily>;
  sources: Map<string, TreeSource>;
  asPartner: Map<string, TreeFamily[]>;
  asChild: Map<string, TreeFamily[]>;
}

const indexes = new WeakMap<FamilyTree, TreeIndex>();

function addTo(map: Map<string, TreeFamily[]>, personId: string, family: TreeFamily) {
  const list = map.get(personId);
  if (list) {
    if (list[list.length - 1] !== family) list.push(family);
  } else {
    map.set(personId, [family]);
  }
}

/**
 * A tree's index made piece by piece: a tree handed over in parts is indexed
 * as its parts come in, so its first query does not make the whole index in
 * one go. `finish` keeps it for the finished tree value, whose records must be
 * the ones added.
 */
export class TreeIndexBuilder {
  private readonly index: TreeIndex = {
    people: new Map(),
    families: new Map(),
    sources: new Map(),
    asPartner: new Map(),
    asChild: new Map(),
  };

  addPeople(people: readonly TreePerson[]): void {
    for (const person of people) if (!this.index.people.has(person.id)) this.index.people.set(person.id, person);
  }

  addFamilies(families: readonly TreeFamily[]): void {
    for (const family of families) {
      if (!this.index.families.has(family.id)) this.index.families.set(family.id, family);
      for (const id of family.partners) addTo(this.index.asPartner, id, family);
      for (const id of family.children) addTo(this.index.asChild, id, family);
    }
  }

  finish(tree: FamilyTree): TreeIndex {
    for (const source of tree.sources)
      if (!this.index.sources.has(source.id)) this.index.sources.set(source.id, source);
    indexes.set(tree, this.index);
    return this.index;
  }
}

function indexOf(tree: FamilyTree): TreeIndex {
  const index = indexes.get(tree);
  if (index) return index;
  const builder = new TreeIndexBuilder();
  builder.addPeople(tree.people);
  builder.addFamilies(tree.families);
  return builder.finish(tree);
}

export function personById(tree: FamilyTree, id: string): TreePerson | null {
  return indexOf(tree).people.get(id) ?? null;
}

export function familyById(tree: FamilyTree, id: string): TreeFamily | null {
  return indexOf(tree).families.get(id) ?? null;
}

export function sourceById(tree: FamilyTree, id: string): TreeSource | null {
  return indexOf(tree).sources.get(id) ?? null;
}

const NONE: readonly TreeFamily[] = [];

/** The families, in tree order, in which the person is a partner. */
export function familiesAsPartner(tree: FamilyTree, personId: string): readonly TreeFamily[] {
  return indexOf(tree).asPartner.get(personId) ?? NONE;
}

/** The families, in tree order, in which the person is a child. */
export function familiesAsChild(tree: FamilyTree, personId: string): readonly TreeFamily[] {
  return indexOf(tree).asChild.get(personId) ?? NONE;
}

export function pedigreeOf(family: TreeFamily, childId: string): Pedigree {
  return Object.hasOwn(family.childTypes, childId) ? (family.childTypes[childId] ?? "birth") : "birth";
}

export interface Relative {
  personId: string;
  familyId: string;
}

export interface BloodRelative extends Relative {
  pedigree: Pedigree;
}

const SEX_RANK: Readonly<Record<string, number>> = { M: 0, F: 1 };

/** Where a person stands when partners are ordered by sex: men, then women, then everyone else. */
export function sexRank(tree: FamilyTree, personId: string): number {
  return SEX_RANK[personById(tree, personId)?.sex ?? ""] ?? 2;
}

/** The person's parents, each once, fathers first, then mothers, then the rest. */
export function parentsOf(tree: FamilyTree, personId: string): BloodRelative[] {
  const seen = new Set<string>();
  const parents: BloodRelative[] = [];
  for (const family of familiesAsChild(tree, personId)) {
    const pedigree = pedigreeOf(family, personId);
    for (const id of family.partners) {
      if (id === personId || seen.has(id)) continue;
      seen.add(id);
      parents.push({ personId: id, familyId: family.id, pedigree });
    }
  }
  return parents.sort((a, b) => sexRank(tree, a.personId) - sexRank(tree, b.personId));
}

/** The person's children over all families in which they are a partner, each once. */
export function childrenOf(tree: FamilyTree, personId: string): BloodRelative[] {
  const seen = new Set<string>();
  const children: BloodRelative[] = [];
  for (const family of familiesAsPartner(tree, personId)) {
    for (const id of family.children) {
      if (id === personId || seen.has(id)) continue;
      seen.add(id);
      children.push({ personId: id, familyId: family.id, pedigree: pedigreeOf(family, id) });
    }
  }
  return children;
}

export function partnersOf(tree: FamilyTree, personId: string): Relative[] {
  const seen = new Set<string>();
  const partners: Relative[] = [];
  for (const family of familiesAsPartner(tree, personId)) {
    for (const id of family.partners) {
      if (id === personId || seen.has(id)) continue;
      seen.add(id);
      partners.push({ personId: id, familyId: family.id });
    }
  }
  return partners;
}

/** The other children of the families in which the person is a child. */
export function siblingsOf(tree: FamilyTree, personId: string): BloodRelative[] {
  const seen = new Set<string>();
  const siblings: BloodRelative[] = [];
  for (const family of familiesAsChild(tree, personId)) {
    for (const id of family.children) {
      if (id === personId || seen.has(id)) continue;
      seen.add(id);
      siblings.push({ personId: id, familyId: family.id, pedigree: pedigreeOf(family, id) });
    }
  }
  return siblings;
}

/** The ids of the person's parents, without sorting (the walks need no order). */
function parentIds(tree: FamilyTree, personId: string): string[] {
  const ids: string[] = [];
  for (const family of familiesAsChild(tree, personId)) {
    for (const id of family.partners) if (id !== personId) ids.push(id);
  }
  return ids;
}

function childIds(tree: FamilyTree, personId: string): string[] {
  const ids: string[] = [];
  for (const family of familiesAsPartner(tree, personId)) {
    for (const id of family.children) if (id !== personId) ids.push(id);
  }
  return ids;
}

/**
 * Everybody reached from the person by steps of `next` (to the parents, or to
 * the children), in one walk that visits each person once, so loops in
 * imported data end. The person is among them only when a loop leads back.
 */
function reachedFrom(tree: FamilyTree, personId: string, next: typeof parentIds): Set<string> {
  const reached = new Set<string>();
  const queue = [personId];
  for (let at = 0; at < queue.length; at += 1) {
    for (const id of next(tree, queue[at]!)) {
      if (!reached.has(id)) {
        reached.add(id);
        queue.push(id);
      }
    }
  }
  return reached;
}

/** The person's ancestors: parents, their parents and so on. */
export const ancestorIds = (tree: FamilyTree, personId: string) => reachedFrom(tree, personId, parentIds);

/** The person's descendants: children, their children and so on. */
export const descendantIds = (tree: FamilyTree, personId: string) => reachedFrom(tree, personId, childIds);

/** Whether `a` is an ancestor of `b`. */
export function isAncestor(tree: FamilyTree, a: string, b: string): boolean {
  return a !== b && ancestorIds(tree, b).has(a);
}

/**
 * Generation numbers of everybody connected to the start person (0): parents
 * one less, children one more, partners the same; the first number stays.
 */
export function generationMap(tree: FamilyTree, startId: string): Map<string, number> {
  return runWhole(generationMapSteps(tree, startId));
}

/** generationMap in steps, so a large tree's generations can be worked out between frames. */
export function* generationMapSteps(tree: FamilyTree, startId: string): Steps<Map<string, number>> {
  const generations = new Map<string, number>();
  if (!personById(tree, startId)) return generations;
  generations.set(startId, 0);
  const queue = [startId];
  const reach = (id: string, generation: number) => {
    if (generations.has(id) || !personById(tree, id)) return;
    generations.set(id, generation);
    queue.push(id);
  };
  // The same order as parentsOf, childrenOf and partnersOf, without their records: a person
  // met twice keeps the first number anyway.
  for (let next = 0; next < queue.length; next += 1) {
    if ((next + 1) % RECORD_STEP === 0) yield;
    const id = queue[next]!;
    const generation = generations.get(id)!;
    const parents = parentIds(tree, id);
    if (parents.length > 1) parents.sort((a, b) => sexRank(tree, a) - sexRank(tree, b));
    for (const parent of parents) reach(parent, generation - 1);
    const own = familiesAsPartner(tree, id);
    for (const family of own) for (const child of family.children) if (child !== id) reach(child, generation + 1);
    for (const family of own) for (const partner of family.partners) if (partner !== id) reach(partner, generation);
  }
  return generations;
}

export interface GenerationRange {
  min: number;
  max: number;
  rows: number;
}

export function generationRange(tree: FamilyTree, startId: string): GenerationRange {
  return rangeOf(generationMap(tree, startId));
}

/** The smallest and largest number of a generation map and the rows between them. */
export function rangeOf(generations: ReadonlyMap<string, number>): GenerationRange {
  if (generations.size === 0) return { min: 0, max: 0, rows: 0 };
  let min = Infinity;
  let max = -Infinity;
  for (const generation of generations.values()) {
    if (generation < min) min = generation;
    if (generation > max) max = generation;
  }
  return { min, max, rows: max - min + 1 };
}
