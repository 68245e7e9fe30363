// The records of a family tree, their kinds and labels, the id maker and the
// record constructors. Records are plain JSON-shaped values; an operation
// never changes a record it is given but makes a new one.

export type Sex = "M" | "F" | "X" | "U";
export type Pedigree = "birth" | "adopted" | "foster" | "step" | "guardian";
export type FactKind =
  "residence" | "occupation" | "education" | "baptism" | "burial" | "military" | "immigration" | "census" | "other";
export type FamilyType = "marriage" | "partnership" | "unknown";
export type Confidence = "low" | "normal" | "high";

export interface DatePlace {
  date: string;
  place: string;
}

export interface TreeCitation {
  sourceId: string;
  page: string;
  confidence: Confidence;
}

export interface TreeFact {
  id: string;
  type: FactKind;
  label: string;
  date: string;
  place: string;
  note: string;
  citations: TreeCitation[];
}

export interface TreePerson {
  id: string;
  given: string;
  middle: string;
  surname: string;
  maiden: string;
  nickname: string;
  suffix: string;
  sex: Sex;
  birth: DatePlace;
  death: DatePlace;
  occupation: string;
  notes: string;
  photo: string;
  living: boolean;
  tags: string[];
  events: TreeFact[];
  citations: TreeCitation[];
}

/**
 * Child id to pedigree. Ids come from stored and imported files, so the map
 * is an object without a prototype: no id can reach an inherited member.
 */
export type ChildTypes = { [childId: string]: Pedigree };

export interface TreeFamily {
  id: string;
  partners: string[];
  children: string[];
  childTypes: ChildTypes;
  type: FamilyType;
  marriage: DatePlace;
  divorce: DatePlace;
  notes: string;
  citations: TreeCitation[];
}

export interface TreeSource {
  id: string;
  title: string;
  author: string;
  publication: string;
  url: string;
  note: string;
}

export interface FamilyTree {
  id: string;
  name: string;
  people: TreePerson[];
  families: TreeFamily[];
  sources: TreeSource[];
  rootId: string | null;
  createdAt: string;
  updatedAt: string;
}

export const SEX_LABELS: Readonly<Record<Sex, string>> = { M: "Male", F: "Female", X: "Non-binary", U: "Unknown" };

export const PEDIGREE_LABELS: Readonly<Record<Pedigree, string>> = {
  birth: "Biological",
  adopted: "Adopted",
  foster: "Foster",
  step: "Step",
  guardian: "Guardian",
};

/** The fact kinds in the order the menus list them. */
export const FACT_KINDS: readonly FactKind[] = [
  "residence",
  "occupation",
  "education",
  "baptism",
  "burial",
  "military",
  "immigration",
  "census",
  "other",
];

export const FACT_LABELS: Readonly<Record<FactKind, string>> = {
  residence: "Residence",
  occupation: "Occupation",
  education: "Education",
  baptism: "Baptism",
  burial: "Burial",
  military: "Military service",
  immigration: "Immigration",
  census: "Census",
  other: "Other",
};

export const FAMILY_TYPE_LABELS: Readonly<Record<FamilyType, string>> = {
  marriage: "Married",
  partnership: "Partnership",
  unknown: "Unknown",
};

export const CONFIDENCE_LABELS: Readonly<Record<Confidence, string>> = { low: "Low", normal: "Normal", high: "High" };

const PEDIGREES = new Set<string>(Object.keys(PEDIGREE_LABELS));
const FACTS = new Set<string>(FACT_KINDS);

export const isPedigree = (value: string): value is Pedigree => PEDIGREES.has(value);
export const isFactKind = (value: string): value is FactKind => FACTS.has(value);

let idCounter = 0;

/**
 * A new id: the prefix, "_", the time in base 36, a page-wide counter in base
 * 36 and up to six random base-36 characters.
 */
export function newId(prefix: "tree" | "p" | "f" | "s" | "e"): string {
  idCounter = (idCounter + 1) % 100000;
  return `${prefix}_${Date.now().toString(36)}${idCounter.toString(36)}${Math.random().toString(36).slice(2, 8)}`;
}

/** The current time as the records write it: ISO 8601 in UTC with milliseconds. */
export function nowStamp(): string {
  return new Date().toISOString();
}

/** An empty child-to-pedigree map. */
export function emptyChildTypes(): ChildTypes {
  return Object.create(null) as ChildTypes;
}

/** A copy of a child-to-pedigree map, keeping only the entries `keep` accepts. */
export function copyChildTypes(from: ChildTypes, keep: (childId: string) => boolean = () => true): ChildTypes {
  const copy = emptyChildTypes();
  for (const childId of Object.keys(from)) {
    const pedigree = from[childId];
    if (pedigree !== undefined && keep(childId)) copy[childId] = pedigree;
  }
  return copy;
}

export function newTree(name = ""): FamilyTree {
  const now = nowStamp();
  return {
    id: newId("tree"),
    name: name.trim() || "Family tree",
    people: [],
    families: [],
    sources: [],
    rootId: null,
    createdAt: now,
    updatedAt: now,
  };
}

export interface PersonInput {
  given?: string;
  middle?: string;
  surname?: string;
  maiden?: string;
  nickname?: string;
  suffix?: string;
  sex?: Sex;
  birthDate?: string;
  birthPlace?: string;
  deathDate?: string;
  deathPlace?: string;
  occupation?: string;
  notes?: string;
  living?: boolean;
  tags?: string[];
}

export function newPerson(input: PersonInput = {}): TreePerson {
  const text = (value: string | undefined) => (value ?? "").trim();
  const deathDate = text(input.deathDate);
  return {
    id: newId("p"),
    given: text(input.given),
    middle: text(input.middle),
    surname: text(input.surname),
    maiden: text(input.maiden),
    nickname: text(input.nickname),
    suffix: text(input.suffix),
    sex: input.sex ?? "U",
    birth: { date: text(input.birthDate), place: text(input.birthPlace) },
    death: { date: deathDate, place: text(input.deathPlace) },
    occupation: text(input.occupation),
    notes: input.notes ?? "",
    photo: "",
    living: input.living ?? deathDate === "",
    tags: [...(input.tags ?? [])],
    events: [],
    citations: [],
  };
}

export interface SourceInput {
  title?: string;
  author?: string;
  publication?: string;
  url?: string;
  note?: string;
}

export function newSource(input: SourceInput = {}): TreeSource {
  const text = (value: string | undefined) => (value ?? "").trim();
  return {
    id: newId("s"),
    title: text(input.title),
    author: text(input.author),
    publication: text(input.publication),
    url: text(input.url),
    note: input.note ?? "",
  };
}

/** A family of the given partners and children, with nothing else recorded. */
export function newFamily(partners: string[], children: string[] = []): TreeFamily {
  return {
    id: newId("f"),
    partners,
    children,
    childTypes: emptyChildTypes(),
    type: "unknown",
    marriage: { date: "", place: "" },
    divorce: { date: "", place: "" },
    notes: "",
    citations: [],
  };
}

/** The tree with `updatedAt` set to now: every change passes through here. */
export function touchTree(tree: FamilyTree): FamilyTree {
  return { ...tree, updatedAt: nowStamp() };
}
