// Writes a tree as a GEDCOM 5.5.1 file (lineage-linked, UTF-8) for other
// genealogy programs. Cross-reference ids are positions in the tree's lists.
import { familiesAsChild, familiesAsPartner, pedigreeOf, personById, sexRank } from "./relations";
import type { FamilyTree, FactKind, Pedigree, TreeCitation, TreeFamily, TreePerson } from "./records";

export const FACT_TAG: Readonly<Record<FactKind, string>> = {
  residence: "RESI",
  occupation: "OCCU",
  education: "EDUC",
  baptism: "CHR",
  burial: "BURI",
  military: "MILI",
  immigration: "IMMI",
  census: "CENS",
  other: "EVEN",
};

const PEDI: Readonly<Record<Exclude<Pedigree, "birth">, string>> = {
  adopted: "adopted",
  foster: "foster",
  step: "_STEP",
  guardian: "_GUARDIAN",
};

/** The TYPE of an "other" fact that has no label. */
export const UNLABELLED = "Other";

const QUAY = { high: "3", normal: "2", low: "1" } as const;

const MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];

const HEADER_NOTE =
  "Exported from Ostravellium. People, families, facts, sources and citations are here; photos, tags and the starting person are only in the JSON backup.";

/** Pieces of a note line: at most this many characters each. */
const PIECE = 200;

/** The day in UTC as GEDCOM writes dates: 7 MAR 2026. */
export function gedcomDate(when: Date): string {
  return `${when.getUTCDate()} ${MONTHS[when.getUTCMonth()]} ${String(when.getUTCFullYear()).padStart(4, "0")}`;
}

/**
 * A value for one line: a line break inside it would start a line of its
 * own in the file (a forged record), so each run of them becomes a blank.
 */
function oneLine(value: string): string {
  const text = value.includes("\n") || value.includes("\r") ? value.replace(/[\r\n]+/g, " ") : value;
  return text.trim();
}

/** The text cut into pieces of at most PIECE characters, never between the halves of a surrogate pair. */
function pieces(line: string): string[] {
  if (line.length <= PIECE) return [line];
  const cut: string[] = [];
  let start = 0;
  while (start < line.length) {
    let end = start;
    for (let count = 0; count < PIECE && end < line.length; count += 1) {
      const code = line.charCodeAt(end);
      const low = line.charCodeAt(end + 1);
      end += code >= 0xd800 && code <= 0xdbff && low >= 0xdc00 && low <= 0xdfff ? 2 : 1;
    }
    cut.push(line.slice(start, end));
    start = end;
  }
  return cut;
}

/** A date's leading calendar escape, such as "@#DJULIAN@ ", which GEDCOM writes with single "@". */
const CALENDAR_ESCAPE = /^@#D[^@]*@ /;

/**
 * A value as written: GEDCOM 5.5.1 doubles every "@" in a line value, and
 * readers halve every "@@", so each "@" of the text comes back, and a value
 * that begins with one never reads as a pointer to a record. A date keeps its
 * calendar escape as it stands.
 */
function escaped(value: string, tag: string): string {
  const calendar = tag === "DATE" ? (CALENDAR_ESCAPE.exec(value)?.[0] ?? "") : "";
  const rest = value.slice(calendar.length);
  return rest.includes("@") ? calendar + rest.replaceAll("@", "@@") : value;
}

class Lines {
  readonly out: string[] = [];

  /** One line; a line shown with a value is left out when the value is empty. */
  value(level: number, tag: string, value: string, xref = "") {
    const text = oneLine(value);
    if (text !== "") this.out.push(`${level} ${xref ? `${xref} ` : ""}${tag} ${escaped(text, tag)}`);
  }

  /** A line whose value points to a record of the file (a cross-reference id such as @I1@). */
  pointer(level: number, tag: string, xref: string | undefined) {
    if (xref) this.out.push(`${level} ${tag} ${xref}`);
  }

  bare(level: number, tag: string, xref = "") {
    this.out.push(`${level} ${xref ? `${xref} ` : ""}${tag}`);
  }

  /** A bare line when the value is empty, else the line with its value. */
  either(level: number, tag: string, value: string) {
    if (oneLine(value) === "") this.bare(level, tag);
    else this.value(level, tag, value);
  }

  /**
   * A text over several lines: its first piece on the tag's line, each
   * further piece under it, CONT where a line of the text begins and CONC
   * where a cut line goes on. The pieces keep their blanks, so a cut that
   * falls beside a blank loses nothing.
   */
  text(level: number, tag: string, text: string) {
    if (text.trim() === "") return;
    let firstPiece = true;
    for (const line of text.split(/\r\n|\r|\n/)) {
      pieces(line).forEach((piece, at) => {
        const lineTag = firstPiece ? tag : at === 0 ? "CONT" : "CONC";
        this.out.push(
          `${firstPiece ? level : level + 1} ${lineTag}${piece === "" ? "" : ` ${escaped(piece, lineTag)}`}`,
        );
        firstPiece = false;
      });
    }
  }
}

export function exportGedcom(tree: FamilyTree, now: Date = new Date()): string {
  const lines = new Lines();
  const personXref = new Map<string, string>();
  tree.people.forEach((person, at) => personXref.set(person.id, `@I${at + 1}@`));
  const familyXref = new Map<TreeFamily, string>();
  tree.families.forEach((family, at) => familyXref.set(family, `@F${at + 1}@`));
  const sourceXref = new Map<string, string>();
  tree.sources.forEach((source, at) => {
    if (!sourceXref.has(source.id)) sourceXref.set(source.id, `@S${at + 1}@`);
  });

  const citations = (level: number, list: TreeCitation[]) => {
    for (const citation of list) {
      const xref = sourceXref.get(citation.sourceId);
      if (xref === undefined) continue;
      lines.pointer(level, "SOUR", xref);
      lines.value(level + 1, "PAGE", citation.page);
      lines.value(level + 1, "QUAY", QUAY[citation.confidence] ?? QUAY.normal);
    }
  };
  const datePlace = (level: number, date: string, place: string) => {
    lines.value(level, "DATE", date);
    lines.value(level, "PLAC", place);
  };
  const recorded = (date: string, place: string) => oneLine(date) !== "" || oneLine(place) !== "";

  lines.bare(0, "HEAD");
  lines.value(1, "SOUR", "Ostravellium");
  lines.value(2, "VERS", "2.0");
  lines.value(2, "NAME", "Ostravell Family Tree");
  lines.bare(1, "GEDC");
  lines.value(2, "VERS", "5.5.1");
  lines.value(2, "FORM", "LINEAGE-LINKED");
  lines.value(1, "CHAR", "UTF-8");
  lines.value(1, "DATE", gedcomDate(now));
  lines.value(1, "_TREE", tree.name.replace(/\s+/g, " "));
  lines.value(1, "NOTE", HEADER_NOTE);

  for (const source of tree.sources) {
    lines.bare(0, "SOUR", sourceXref.get(source.id));
    lines.value(1, "TITL", source.title);
    lines.value(1, "AUTH", source.author);
    lines.value(1, "PUBL", source.publication);
    lines.value(1, "_URL", source.url);
    lines.text(1, "NOTE", source.note);
  }

  for (const person of tree.people)
    writePerson(lines, tree, person, personXref, familyXref, { citations, datePlace, recorded });

  for (const family of tree.families) {
    lines.bare(0, "FAM", familyXref.get(family));
    const used = new Set<string>();
    const partners = [...family.partners].sort((a, b) => sexRank(tree, a) - sexRank(tree, b));
    for (const id of partners) {
      const partner = personById(tree, id);
      if (!partner) continue;
      let role = partner.sex === "F" ? "WIFE" : "HUSB";
      if (used.has(role)) role = role === "WIFE" ? "HUSB" : "WIFE";
      used.add(role);
      lines.pointer(1, role, personXref.get(partner.id));
    }
    for (const child of family.children) lines.pointer(1, "CHIL", personXref.get(child));
    // A marriage is written even without its date or place, so the family comes back married.
    if (family.type === "marriage" || recorded(family.marriage.date, family.marriage.place)) {
      lines.bare(1, "MARR");
      datePlace(2, family.marriage.date, family.marriage.place);
    }
    if (recorded(family.divorce.date, family.divorce.place)) {
      lines.bare(1, "DIV");
      datePlace(2, family.divorce.date, family.divorce.place);
    }
    lines.text(1, "NOTE", family.notes);
    citations(1, family.citations);
  }

  lines.bare(0, "TRLR");
  return `${lines.out.join("\n")}\n`;
}

interface Writers {
  citations(level: number, list: TreeCitation[]): void;
  datePlace(level: number, date: string, place: string): void;
  recorded(date: string, place: string): boolean;
}

function writePerson(
  lines: Lines,
  tree: FamilyTree,
  person: TreePerson,
  personXref: ReadonlyMap<string, string>,
  familyXref: ReadonlyMap<TreeFamily, string>,
  { citations, datePlace, recorded }: Writers,
) {
  lines.bare(0, "INDI", personXref.get(person.id));
  const given = [person.given, person.middle]
    .map((part) => oneLine(part))
    .filter((part) => part !== "")
    .join(" ");
  const surname = oneLine(person.surname);
  lines.either(1, "NAME", `${given}${given && surname ? " " : ""}${surname ? `/${surname}/` : ""}`);
  lines.value(2, "GIVN", given);
  lines.value(2, "SURN", surname);
  lines.value(2, "NICK", person.nickname);
  lines.value(2, "NSFX", person.suffix);
  const maiden = oneLine(person.maiden);
  if (maiden !== "") {
    lines.value(1, "NAME", `${given}${given ? " " : ""}/${maiden}/`);
    lines.value(2, "TYPE", "maiden");
    lines.value(2, "GIVN", given);
    lines.value(2, "SURN", maiden);
  }
  if (person.sex !== "U") lines.value(1, "SEX", person.sex);
  if (recorded(person.birth.date, person.birth.place)) {
    lines.bare(1, "BIRT");
    datePlace(2, person.birth.date, person.birth.place);
  }
  if (!person.living || recorded(person.death.date, person.death.place)) {
    lines.bare(1, "DEAT");
    datePlace(2, person.death.date, person.death.place);
  }
  lines.value(1, "OCCU", person.occupation);
  for (const fact of person.events) {
    lines.bare(1, FACT_TAG[fact.type] ?? "EVEN");
    if (fact.type === "other") lines.value(2, "TYPE", oneLine(fact.label) || UNLABELLED);
    datePlace(2, fact.date, fact.place);
    lines.text(2, "NOTE", fact.note);
    citations(2, fact.citations);
  }
  lines.text(1, "NOTE", person.notes);
  citations(1, person.citations);
  for (const family of familiesAsPartner(tree, person.id)) lines.pointer(1, "FAMS", familyXref.get(family));
  for (const family of familiesAsChild(tree, person.id)) {
    lines.pointer(1, "FAMC", familyXref.get(family));
    const pedigree = pedigreeOf(family, person.id);
    if (pedigree !== "birth") lines.value(2, "PEDI", PEDI[pedigree]);
  }
}
