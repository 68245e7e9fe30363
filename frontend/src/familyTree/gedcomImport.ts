// Makes a tree from a GEDCOM 5.5.1 file as other genealogy programs write it.
// Cross-reference ids from the file are looked up in maps only.
import { FACT_TAG, UNLABELLED } from "./gedcomExport";
import { readGedcomLines, type GedcomLine } from "./gedcomLines";
import { cutLongTexts, type ReadTree } from "./longTexts";
import type { DecodedText } from "./gedcomCharsets";
import { normaliseTree } from "./normaliseTree";
import { refuse, succeed, type Outcome } from "./outcome";
import {
  newFamily,
  newId,
  newPerson,
  newSource,
  type Confidence,
  type DatePlace,
  type FactKind,
  type FamilyTree,
  type Pedigree,
  type TreeCitation,
  type TreeFact,
  type TreeFamily,
  type TreePerson,
  type TreeSource,
} from "./records";

export const NO_FAMILY_RECORDS = "This file has no INDI or FAM records, so it is not a GEDCOM family file.";

/** The fact tags read: those the export writes, and two more (BIRT and DEAT are read apart). */
const FACT_TAGS: ReadonlyMap<string, FactKind> = new Map([
  ...(Object.entries(FACT_TAG) as Array<[FactKind, string]>).map(([kind, tag]): [string, FactKind] => [tag, kind]),
  ["BAPM", "baptism"],
  ["EMIG", "immigration"],
]);

const PEDIGREES: ReadonlyMap<string, Pedigree> = new Map([
  ["adopted", "adopted"],
  ["adoptive", "adopted"],
  ["foster", "foster"],
  ["fostered", "foster"],
  ["_step", "step"],
  ["step", "step"],
  ["stepchild", "step"],
  ["_guardian", "guardian"],
  ["guardian", "guardian"],
]);

const CONFIDENCES: ReadonlyMap<string, Confidence> = new Map([
  ["0", "low"],
  ["1", "low"],
  ["2", "normal"],
  ["3", "high"],
]);

const first = (line: GedcomLine, tag: string) => line.children.find((child) => child.tag === tag);
const valueOf = (line: GedcomLine, tag: string) => first(line, tag)?.value ?? "";

/** A text field: its own value, a line feed and the value for each CONT, the value alone for each CONC. */
function textOf(line: GedcomLine): string {
  let text = line.raw;
  for (const child of line.children) {
    if (child.tag === "CONT") text += `\n${child.raw}`;
    else if (child.tag === "CONC") text += child.raw;
  }
  return text;
}

/** The texts of the file's shared NOTE records (`0 @N1@ NOTE ...`), by their cross-reference ids. */
type SharedNotes = ReadonlyMap<string, string>;

function sharedNotesOf(records: readonly GedcomLine[]): SharedNotes {
  const notes = new Map<string, string>();
  for (const record of records) {
    if (record.tag === "NOTE" && record.xref && !notes.has(record.xref)) notes.set(record.xref, textOf(record));
  }
  return notes;
}

/** A NOTE line's text: the shared record's text when it points to one, else its own (a pointer to no record included). */
function noteOf(line: GedcomLine, shared: SharedNotes): string {
  const text = line.pointer ? shared.get(line.pointer) : undefined;
  return text ?? textOf(line);
}

/** The NOTE texts directly under a line, joined by an empty line. */
function notesOf(line: GedcomLine, shared: SharedNotes): string {
  return line.children
    .filter((child) => child.tag === "NOTE")
    .map((note) => noteOf(note, shared))
    .join("\n\n");
}

function datePlaceOf(line: GedcomLine): DatePlace {
  return { date: valueOf(line, "DATE"), place: valueOf(line, "PLAC") };
}

interface NameParts {
  given: string;
  surname: string;
}

function nameParts(line: GedcomLine): NameParts {
  let given: string;
  let surname: string;
  const value = line.value;
  const slash = value.indexOf("/");
  const givn = first(line, "GIVN");
  const surn = first(line, "SURN");
  // The GIVN line's words begin the value and end at a blank or at its end.
  const givenFirst =
    givn !== undefined &&
    givn.value !== "" &&
    value.startsWith(givn.value) &&
    /^(\s|$)/.test(value.slice(givn.value.length));
  if (slash >= 0) {
    const close = value.indexOf("/", slash + 1);
    given = value.slice(0, slash).trim();
    surname = value.slice(slash + 1, close >= 0 ? close : undefined).trim();
  } else if (givenFirst) {
    // No slashes, but the GIVN line says where the given names end: what follows is the surname,
    // so given names of several words and no surname (as the export writes them) keep no surname.
    given = givn.value;
    surname = value.slice(givn.value.length).trim();
  } else {
    const words = value.split(/\s+/).filter((word) => word !== "");
    surname = words.length > 1 ? words.pop()! : "";
    given = words.join(" ");
  }
  return { given: givn ? givn.value : given, surname: surn ? surn.value : surname };
}

/** Told how many people of the file's total have been read, as the reading goes on. */
export type PeopleProgress = (read: number, total: number) => void;

/**
 * The tree of a GEDCOM file's decoded text (gedcomCharsets.ts), its texts cut
 * to the lengths kept (longTexts.ts), with how many were cut and how many
 * letters of the file could not be read.
 */
export function readGedcom(
  { text, charset, unreadable }: DecodedText,
  fallbackName = "",
  progress?: PeopleProgress,
): Outcome<ReadTree> {
  const read = importGedcom(text, fallbackName, progress);
  if (!read.ok) return read;
  return succeed({ tree: read.value, notes: { shortened: cutLongTexts(read.value), unreadable, charset } });
}

/** The tree of a GEDCOM file, its texts whole. */
export function importGedcom(text: string, fallbackName = "", progress?: PeopleProgress): Outcome<FamilyTree> {
  const read = readGedcomLines(text);
  if (!read.ok) return read;
  const records = read.value;
  if (!records.some((record) => record.tag === "INDI" || record.tag === "FAM")) return refuse(NO_FAMILY_RECORDS);
  const shared = sharedNotesOf(records);

  const sources: TreeSource[] = [];
  const sourceByXref = new Map<string, string>();
  for (const record of records) {
    if (record.tag !== "SOUR") continue;
    const source = newSource({
      title: valueOf(record, "TITL"),
      author: valueOf(record, "AUTH"),
      publication: valueOf(record, "PUBL"),
      url: valueOf(record, "_URL"),
      note: notesOf(record, shared),
    });
    sources.push(source);
    if (record.xref && !sourceByXref.has(record.xref)) sourceByXref.set(record.xref, source.id);
  }

  const citationsOf = (line: GedcomLine): TreeCitation[] => {
    const citations: TreeCitation[] = [];
    for (const child of line.children) {
      if (child.tag !== "SOUR") continue;
      const sourceId = sourceByXref.get(child.value);
      if (sourceId === undefined) continue;
      citations.push({
        sourceId,
        page: valueOf(child, "PAGE"),
        confidence: CONFIDENCES.get(valueOf(child, "QUAY")) ?? "normal",
      });
    }
    return citations;
  };

  const people: TreePerson[] = [];
  const personByXref = new Map<string, TreePerson>();
  const individuals: Array<{ record: GedcomLine; person: TreePerson }> = [];
  const total = progress ? records.filter((record) => record.tag === "INDI").length : 0;
  for (const record of records) {
    if (record.tag !== "INDI") continue;
    const person = readPerson(record, citationsOf, shared);
    people.push(person);
    progress?.(people.length, total);
    individuals.push({ record, person });
    if (record.xref && !personByXref.has(record.xref)) personByXref.set(record.xref, person);
  }

  const families: TreeFamily[] = [];
  const familyByXref = new Map<string, TreeFamily>();
  for (const record of records) {
    if (record.tag !== "FAM") continue;
    // Partners in the order of their lines: a couple of one sex written as WIFE and HUSB comes back
    // in the order it was written, so a round trip does not swap them.
    const partners: string[] = [];
    for (const child of record.children) {
      if (child.tag !== "HUSB" && child.tag !== "WIFE") continue;
      const id = personByXref.get(child.value)?.id;
      if (id !== undefined && !partners.includes(id) && partners.length < 2) partners.push(id);
    }
    const children: string[] = [];
    const seen = new Set(partners);
    for (const child of record.children) {
      if (child.tag !== "CHIL") continue;
      const id = personByXref.get(child.value)?.id;
      if (id !== undefined && !seen.has(id)) {
        seen.add(id);
        children.push(id);
      }
    }
    const marriage = first(record, "MARR");
    const divorce = first(record, "DIV");
    const family: TreeFamily = {
      ...newFamily(partners, children),
      type: marriage ? "marriage" : partners.length === 2 ? "partnership" : "unknown",
      marriage: marriage ? datePlaceOf(marriage) : { date: "", place: "" },
      divorce: divorce ? datePlaceOf(divorce) : { date: "", place: "" },
      notes: notesOf(record, shared).trim(),
      citations: citationsOf(record),
    };
    families.push(family);
    if (record.xref && !familyByXref.has(record.xref)) familyByXref.set(record.xref, family);
  }

  // The children of each family as a set: a family of many children, each with FAMC lines, stays linear.
  const childrenOf = new Map<TreeFamily, Set<string>>();
  const isChild = (family: TreeFamily, personId: string) => {
    let children = childrenOf.get(family);
    if (!children) {
      children = new Set(family.children);
      childrenOf.set(family, children);
    }
    return children.has(personId);
  };
  for (const { record, person } of individuals) {
    for (const famc of record.children) {
      if (famc.tag !== "FAMC") continue;
      const family = familyByXref.get(famc.value);
      if (!family || !isChild(family, person.id)) continue;
      const pedi = first(famc, "PEDI") ?? first(famc, "_PEDI");
      if (!pedi) continue;
      const pedigree = PEDIGREES.get(pedi.value.trim().toLowerCase()) ?? "birth";
      if (pedigree === "birth") {
        delete family.childTypes[person.id];
      } else {
        family.childTypes[person.id] = pedigree;
      }
    }
  }

  const head = records.find((record) => record.tag === "HEAD");
  const name = (head ? valueOf(head, "_TREE") : "").trim() || fallbackName.trim() || "Imported family tree";
  return normaliseTree({ id: newId("tree"), name, people, families, sources, rootId: people[0]?.id ?? null }, name);
}

function readPerson(
  record: GedcomLine,
  citationsOf: (line: GedcomLine) => TreeCitation[],
  shared: SharedNotes,
): TreePerson {
  const person = newPerson();
  const names = record.children.filter((child) => child.tag === "NAME");
  const main = names[0];
  if (main) {
    const parts = nameParts(main);
    person.given = parts.given;
    person.surname = parts.surname;
    person.nickname = valueOf(main, "NICK");
    person.suffix = valueOf(main, "NSFX");
  }
  for (const other of names.slice(1)) {
    const type = valueOf(other, "TYPE").toLowerCase();
    const parts = nameParts(other);
    if ((type === "maiden" || type === "birth") && person.maiden === "") person.maiden = parts.surname;
    if ((type === "aka" || type === "nickname") && person.nickname === "")
      person.nickname = parts.given || parts.surname;
  }
  const sex = valueOf(record, "SEX").toUpperCase();
  person.sex = sex === "M" || sex === "F" || sex === "X" ? sex : "U";
  person.living = !first(record, "DEAT");

  const lifeCitations: TreeCitation[] = [];
  const events: TreeFact[] = [];
  for (const line of record.children) {
    if (line.tag === "BIRT" || line.tag === "DEAT") {
      person[line.tag === "BIRT" ? "birth" : "death"] = datePlaceOf(line);
      lifeCitations.push(...citationsOf(line));
      continue;
    }
    const kind = FACT_TAGS.get(line.tag);
    if (kind === undefined) continue;
    const fact: TreeFact = {
      id: newId("e"),
      type: kind,
      label: "",
      ...datePlaceOf(line),
      note: notesOf(line, shared),
      citations: citationsOf(line),
    };
    if (line.tag === "OCCU") {
      if (person.occupation === "") person.occupation = line.value;
      if (fact.date === "" && fact.place === "" && fact.note === "") continue;
    }
    if (kind === "other") {
      // "Other" is what the export writes for a fact without a label.
      const type = first(line, "TYPE");
      fact.label = type ? (type.value === UNLABELLED ? "" : type.value) : line.value === "Y" ? "" : line.value;
    }
    events.push(fact);
  }
  person.events = events;
  person.notes = notesOf(record, shared).trim();
  person.citations = [...lifeCitations, ...citationsOf(record)];
  return person;
}
