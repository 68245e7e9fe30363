// Every edit of a tree. An operation takes the tree first and answers a new
// tree (some with the record they made), or the very tree it was given when
// nothing changes, or a refusal. Records that do not change are shared.
import { fullLabel } from "./names";
import { refuse, succeed, type Outcome } from "./outcome";
import {
  copyChildTypes,
  newFamily,
  newId,
  newPerson,
  newSource,
  touchTree,
  type FamilyTree,
  type Pedigree,
  type PersonInput,
  type Sex,
  type SourceInput,
  type TreeCitation,
  type TreeFact,
  type TreeFamily,
  type TreePerson,
  type TreeSource,
} from "./records";
import { familiesAsChild, familiesAsPartner, familyById, isAncestor, personById, sourceById } from "./relations";

export const NO_FAMILY = "That family no longer exists. Reload the tree and try again.";
export const NO_PERSON = "That person no longer exists. Reload the tree and try again.";
export const PARTNER_AND_CHILD = "A person cannot be both a partner and a child in the same family.";
export const TWO_PARTNERS = "A family holds at most two partners. Start another family for a second marriage.";
export const OWN_PARENT = "A person cannot be their own parent.";
export const OWN_CHILD = "A person cannot be their own child.";
export const OWN_SIBLING = "A person cannot be their own sibling.";
export const PARENT_LOOP =
  "That person is descended from this one, so linking them as a parent would make a loop in the tree.";
export const NO_SOURCE = "Pick a source before adding the citation.";

export type PersonChanges = Partial<Omit<TreePerson, "id">>;
export type SourceChanges = Partial<Omit<TreeSource, "id">>;
export type FamilyChanges = Partial<Pick<TreeFamily, "type" | "marriage" | "divorce" | "notes" | "citations">>;
export type FactChanges = Partial<Omit<TreeFact, "id">>;
export type NewFact = Omit<TreeFact, "id">;

export interface WithPerson {
  tree: FamilyTree;
  person: TreePerson;
}
export interface WithFamily {
  tree: FamilyTree;
  family: TreeFamily;
}
export interface WithSource {
  tree: FamilyTree;
  source: TreeSource;
}
export type WithPersonAndFamily = WithPerson & WithFamily;

/** The list with the element at `at` replaced (the list itself when it is the same element). */
function replaced<T>(list: T[], at: number, element: T): T[] {
  if (list[at] === element) return list;
  const copy = list.slice();
  copy[at] = element;
  return copy;
}

function withPerson(tree: FamilyTree, person: TreePerson): FamilyTree {
  const at = tree.people.findIndex((p) => p.id === person.id);
  return touchTree({ ...tree, people: replaced(tree.people, at, person) });
}

function withFamily(tree: FamilyTree, family: TreeFamily): FamilyTree {
  const at = tree.families.findIndex((f) => f.id === family.id);
  return touchTree({ ...tree, families: replaced(tree.families, at, family) });
}

function appendFamily(tree: FamilyTree, family: TreeFamily): FamilyTree {
  return touchTree({ ...tree, families: [...tree.families, family] });
}

/** Citations of sources that the tree holds; the others are dropped. */
function knownCitations(tree: FamilyTree, citations: TreeCitation[]): TreeCitation[] {
  return citations.filter((citation) => sourceById(tree, citation.sourceId) !== null);
}

export function createPerson(tree: FamilyTree, input: PersonInput = {}): Outcome<WithPerson> {
  const person = newPerson(input);
  const next = touchTree({ ...tree, people: [...tree.people, person], rootId: tree.rootId ?? person.id });
  return succeed({ tree: next, person });
}

export function setStartingPerson(tree: FamilyTree, personId: string): Outcome<FamilyTree> {
  if (!personById(tree, personId) || tree.rootId === personId) return succeed(tree);
  return succeed(touchTree({ ...tree, rootId: personId }));
}

export function updatePerson(tree: FamilyTree, personId: string, changes: PersonChanges): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  if (!person) return succeed(tree);
  const merged: TreePerson = { ...person, ...changes, id: person.id };
  if (changes.citations) merged.citations = knownCitations(tree, changes.citations);
  return succeed(withPerson(tree, merged));
}

export function deletePerson(tree: FamilyTree, personId: string): Outcome<FamilyTree> {
  if (!personById(tree, personId)) return succeed(tree);
  const touched = new Set<TreeFamily>([...familiesAsPartner(tree, personId), ...familiesAsChild(tree, personId)]);
  const families: TreeFamily[] = [];
  for (const family of tree.families) {
    if (!touched.has(family)) {
      families.push(family);
      continue;
    }
    const partners = family.partners.filter((id) => id !== personId);
    const children = family.children.filter((id) => id !== personId);
    if (partners.length === 0 && children.length === 0) continue;
    families.push({
      ...family,
      partners,
      children,
      childTypes: copyChildTypes(family.childTypes, (id) => id !== personId),
    });
  }
  const people = tree.people.filter((person) => person.id !== personId);
  const rootId = tree.rootId === personId ? (people[0]?.id ?? null) : tree.rootId;
  return succeed(touchTree({ ...tree, people, families, rootId }));
}

export function addSource(tree: FamilyTree, input: SourceInput = {}): Outcome<WithSource> {
  const source = newSource(input);
  return succeed({ tree: touchTree({ ...tree, sources: [...tree.sources, source] }), source });
}

export function updateSource(tree: FamilyTree, sourceId: string, changes: SourceChanges): Outcome<FamilyTree> {
  const at = tree.sources.findIndex((source) => source.id === sourceId);
  const source = tree.sources[at];
  if (!source) return succeed(tree);
  return succeed(touchTree({ ...tree, sources: replaced(tree.sources, at, { ...source, ...changes, id: source.id }) }));
}

export function deleteSource(tree: FamilyTree, sourceId: string): Outcome<FamilyTree> {
  if (!sourceById(tree, sourceId)) return succeed(tree);
  // Each list is copied only when it cited the source, so other records stay shared.
  const without = (citations: TreeCitation[]) =>
    citations.some((c) => c.sourceId === sourceId) ? citations.filter((c) => c.sourceId !== sourceId) : citations;
  const people = tree.people.map((person) => {
    const citations = without(person.citations);
    let changed = citations !== person.citations;
    const events = person.events.map((fact) => {
      const factCitations = without(fact.citations);
      if (factCitations === fact.citations) return fact;
      changed = true;
      return { ...fact, citations: factCitations };
    });
    return changed ? { ...person, citations, events } : person;
  });
  const families = tree.families.map((family) => {
    const citations = without(family.citations);
    return citations === family.citations ? family : { ...family, citations };
  });
  const sources = tree.sources.filter((source) => source.id !== sourceId);
  return succeed(touchTree({ ...tree, people, families, sources }));
}

export function addChildToFamily(tree: FamilyTree, familyId: string, personId: string): Outcome<WithFamily> {
  const family = familyById(tree, familyId);
  if (!family) return refuse(NO_FAMILY);
  const person = personById(tree, personId);
  if (!person) return refuse(NO_PERSON);
  if (family.children.includes(personId)) return succeed({ tree, family });
  if (family.partners.includes(personId)) return refuse(PARTNER_AND_CHILD);
  for (const partnerId of family.partners) {
    const partner = personById(tree, partnerId);
    if (partner && isAncestor(tree, personId, partnerId)) {
      return refuse(
        `${fullLabel(person)} is already an ancestor of ${fullLabel(partner)}, so this would make a loop in the tree.`,
      );
    }
  }
  const changed = { ...family, children: [...family.children, personId] };
  return succeed({ tree: withFamily(tree, changed), family: changed });
}

export function addPartnerToFamily(tree: FamilyTree, familyId: string, personId: string): Outcome<WithFamily> {
  const family = familyById(tree, familyId);
  if (!family) return refuse(NO_FAMILY);
  const person = personById(tree, personId);
  if (!person) return refuse(NO_PERSON);
  if (family.partners.includes(personId)) return succeed({ tree, family });
  if (family.partners.length >= 2) return refuse(TWO_PARTNERS);
  if (family.children.includes(personId)) return refuse(PARTNER_AND_CHILD);
  for (const partnerId of family.partners) {
    const partner = personById(tree, partnerId);
    if (partner && (isAncestor(tree, personId, partnerId) || isAncestor(tree, partnerId, personId))) {
      return refuse(
        `${fullLabel(person)} and ${fullLabel(partner)} are already related by blood, so they cannot be recorded as partners.`,
      );
    }
  }
  const changed = { ...family, partners: [...family.partners, personId] };
  return succeed({ tree: withFamily(tree, changed), family: changed });
}

const sortedUnique = (ids: readonly string[]) => [...new Set(ids)].sort();

function samePartners(family: TreeFamily, wanted: string[]): boolean {
  const have = sortedUnique(family.partners);
  return have.length === wanted.length && have.every((id, i) => id === wanted[i]);
}

/** The first family of exactly these partners, or a new one appended for them. */
export function familyOfPartners(tree: FamilyTree, partnerIds: readonly string[]): Outcome<WithFamily> {
  const wanted = sortedUnique(partnerIds);
  const candidates = wanted.length > 0 ? familiesAsPartner(tree, wanted[0]!) : tree.families;
  const found = candidates.find((family) => samePartners(family, wanted));
  if (found) return succeed({ tree, family: found });
  const family = newFamily([...new Set(partnerIds)]);
  return succeed({ tree: appendFamily(tree, family), family });
}

/** The operations that start from a person refuse one who vanished meanwhile. */
function present(tree: FamilyTree, ...ids: string[]): boolean {
  return ids.every((id) => personById(tree, id) !== null);
}

export function linkPartner(tree: FamilyTree, personId: string, partnerId: string): Outcome<FamilyTree> {
  const joined = linkedPartner(tree, personId, partnerId);
  return joined.ok ? succeed(joined.value.tree) : joined;
}

function linkedPartner(tree: FamilyTree, personId: string, partnerId: string): Outcome<WithFamily> {
  if (!present(tree, personId, partnerId)) return refuse(NO_PERSON);
  const own = familyOfPartners(tree, [personId]);
  if (!own.ok) return own;
  return addPartnerToFamily(own.value.tree, own.value.family.id, partnerId);
}

export function addNewPartner(
  tree: FamilyTree,
  personId: string,
  input: PersonInput = {},
): Outcome<WithPersonAndFamily> {
  if (!present(tree, personId)) return refuse(NO_PERSON);
  const made = createPerson(tree, input);
  if (!made.ok) return made;
  const joined = linkedPartner(made.value.tree, personId, made.value.person.id);
  if (!joined.ok) return joined;
  return succeed({ ...joined.value, person: made.value.person });
}

export function addNewChild(
  tree: FamilyTree,
  personId: string,
  input: PersonInput = {},
  familyId?: string | null,
): Outcome<WithPersonAndFamily> {
  if (!present(tree, personId)) return refuse(NO_PERSON);
  const made = createPerson(tree, input);
  if (!made.ok) return made;
  const joined = joinAsChild(made.value.tree, personId, made.value.person.id, familyId);
  if (!joined.ok) return joined;
  return succeed({ ...joined.value, person: made.value.person });
}

/** The child joins the named family, else the parent's first, else one of the parent alone. */
function joinAsChild(
  tree: FamilyTree,
  parentId: string,
  childId: string,
  familyId?: string | null,
): Outcome<WithFamily> {
  const named = familyId ? familyById(tree, familyId) : null;
  const first = named ?? familiesAsPartner(tree, parentId)[0];
  if (first) return addChildToFamily(tree, first.id, childId);
  const own = familyOfPartners(tree, [parentId]);
  if (!own.ok) return own;
  return addChildToFamily(own.value.tree, own.value.family.id, childId);
}

export function addNewParent(
  tree: FamilyTree,
  childId: string,
  sex: Sex,
  input: PersonInput = {},
): Outcome<WithPersonAndFamily> {
  if (!present(tree, childId)) return refuse(NO_PERSON);
  const made = createPerson(tree, { ...input, sex });
  if (!made.ok) return made;
  const { person } = made.value;
  const open = familiesAsChild(made.value.tree, childId).find((family) => family.partners.length < 2);
  if (open) {
    const family = { ...open, partners: [...open.partners, person.id] };
    return succeed({ tree: withFamily(made.value.tree, family), family, person });
  }
  const family = newFamily([person.id], [childId]);
  return succeed({ tree: appendFamily(made.value.tree, family), family, person });
}

export function addNewSibling(
  tree: FamilyTree,
  personId: string,
  input: PersonInput = {},
): Outcome<WithPersonAndFamily> {
  if (!present(tree, personId)) return refuse(NO_PERSON);
  const made = createPerson(tree, input);
  if (!made.ok) return made;
  const joined = joinAsSibling(made.value.tree, personId, made.value.person.id);
  if (!joined.ok) return joined;
  return succeed({ ...joined.value, person: made.value.person });
}

function joinAsSibling(tree: FamilyTree, personId: string, siblingId: string): Outcome<WithFamily> {
  const first = familiesAsChild(tree, personId)[0];
  if (first) return addChildToFamily(tree, first.id, siblingId);
  const family = newFamily([], [personId, siblingId]);
  return succeed({ tree: appendFamily(tree, family), family });
}

export function linkParent(tree: FamilyTree, childId: string, parentId: string): Outcome<FamilyTree> {
  if (childId === parentId) return refuse(OWN_PARENT);
  if (!present(tree, childId, parentId)) return refuse(NO_PERSON);
  if (isAncestor(tree, childId, parentId)) return refuse(PARENT_LOOP);
  const open = familiesAsChild(tree, childId).find(
    (family) => family.partners.length < 2 && !family.partners.includes(parentId),
  );
  if (open) return treeOf(addPartnerToFamily(tree, open.id, parentId));
  const own = familyOfPartners(tree, [parentId]);
  if (!own.ok) return own;
  return treeOf(addChildToFamily(own.value.tree, own.value.family.id, childId));
}

export function linkChild(
  tree: FamilyTree,
  parentId: string,
  childId: string,
  familyId?: string | null,
): Outcome<FamilyTree> {
  if (parentId === childId) return refuse(OWN_CHILD);
  if (!present(tree, parentId, childId)) return refuse(NO_PERSON);
  return treeOf(joinAsChild(tree, parentId, childId, familyId));
}

export function linkSibling(tree: FamilyTree, personId: string, siblingId: string): Outcome<FamilyTree> {
  if (personId === siblingId) return refuse(OWN_SIBLING);
  if (!present(tree, personId, siblingId)) return refuse(NO_PERSON);
  return treeOf(joinAsSibling(tree, personId, siblingId));
}

function treeOf(outcome: Outcome<WithFamily>): Outcome<FamilyTree> {
  return outcome.ok ? succeed(outcome.value.tree) : outcome;
}

export function unlinkChild(tree: FamilyTree, familyId: string, childId: string): Outcome<FamilyTree> {
  const family = familyById(tree, familyId);
  if (!family || !family.children.includes(childId)) return succeed(tree);
  return succeed(
    withFamily(tree, {
      ...family,
      children: family.children.filter((id) => id !== childId),
      childTypes: copyChildTypes(family.childTypes, (id) => id !== childId),
    }),
  );
}

export function unlinkPartner(tree: FamilyTree, familyId: string, partnerId: string): Outcome<FamilyTree> {
  const family = familyById(tree, familyId);
  if (!family || !family.partners.includes(partnerId)) return succeed(tree);
  const partners = family.partners.filter((id) => id !== partnerId);
  if (partners.length === 0 && family.children.length === 0) return removeFamily(tree, familyId);
  return succeed(withFamily(tree, { ...family, partners }));
}

export function removeFamily(tree: FamilyTree, familyId: string): Outcome<FamilyTree> {
  const family = familyById(tree, familyId);
  if (!family) return succeed(tree);
  return succeed(touchTree({ ...tree, families: tree.families.filter((f) => f !== family) }));
}

export function updateFamily(tree: FamilyTree, familyId: string, changes: FamilyChanges): Outcome<FamilyTree> {
  const family = familyById(tree, familyId);
  if (!family) return succeed(tree);
  // Only these fields: the members of a family change through the link operations.
  const merged: TreeFamily = { ...family };
  if (changes.type !== undefined) merged.type = changes.type;
  if (changes.marriage !== undefined) merged.marriage = changes.marriage;
  if (changes.divorce !== undefined) merged.divorce = changes.divorce;
  if (changes.notes !== undefined) merged.notes = changes.notes;
  if (changes.citations !== undefined) merged.citations = knownCitations(tree, changes.citations);
  return succeed(withFamily(tree, merged));
}

export function setChildPedigree(
  tree: FamilyTree,
  familyId: string,
  childId: string,
  pedigree: Pedigree,
): Outcome<FamilyTree> {
  const family = familyById(tree, familyId);
  if (!family || !family.children.includes(childId)) return succeed(tree);
  const childTypes = copyChildTypes(family.childTypes);
  childTypes[childId] = pedigree;
  return succeed(withFamily(tree, { ...family, childTypes }));
}

export function addFact(tree: FamilyTree, personId: string, fact: NewFact): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  if (!person) return succeed(tree);
  const made: TreeFact = { ...fact, id: newId("e"), citations: knownCitations(tree, fact.citations) };
  return succeed(withPerson(tree, { ...person, events: [...person.events, made] }));
}

export function updateFact(
  tree: FamilyTree,
  personId: string,
  factId: string,
  changes: FactChanges,
): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  const at = person ? person.events.findIndex((fact) => fact.id === factId) : -1;
  const fact = person?.events[at];
  if (!person || !fact) return succeed(tree);
  const merged: TreeFact = { ...fact, ...changes, id: fact.id };
  if (changes.citations) merged.citations = knownCitations(tree, changes.citations);
  return succeed(withPerson(tree, { ...person, events: replaced(person.events, at, merged) }));
}

export function removeFact(tree: FamilyTree, personId: string, factId: string): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  if (!person || !person.events.some((fact) => fact.id === factId)) return succeed(tree);
  return succeed(withPerson(tree, { ...person, events: person.events.filter((fact) => fact.id !== factId) }));
}

export function addCitation(tree: FamilyTree, personId: string, citation: TreeCitation): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  if (!person) return succeed(tree);
  if (!sourceById(tree, citation.sourceId)) return refuse(NO_SOURCE);
  return succeed(withPerson(tree, { ...person, citations: [...person.citations, { ...citation }] }));
}

export function removeCitation(tree: FamilyTree, personId: string, position: number): Outcome<FamilyTree> {
  const person = personById(tree, personId);
  if (!person || !Number.isInteger(position) || position < 0 || position >= person.citations.length)
    return succeed(tree);
  return succeed(withPerson(tree, { ...person, citations: person.citations.filter((_, i) => i !== position) }));
}
