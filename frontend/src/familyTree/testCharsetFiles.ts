// GEDCOM files of the tests' own in each character set the import reads: a
// few hundred people with accented names, places and notes, written the way
// another genealogy program writes them (ANSEL's marks before their letters,
// single-byte code pages, UTF-16 with its mark). Each set carries the letters
// it can hold.
import { ANSEL_LETTERS, ANSEL_MARKS, CP1252, CP437 } from "./gedcomCharsets";

export type FixtureSet = "ANSEL" | "ANSI" | "IBMPC" | "UNICODE";

const GIVEN = [
  "José",
  "Renée",
  "Zoë",
  "Łukasz",
  "Søren",
  "Björn",
  "Françoise",
  "Iñigo",
  "Ægir",
  "Małgorzata",
  "Jürgen",
  "Ángel",
  "Hélène",
  "Åsa",
  "Noémie",
  "Þóra",
  "Günther",
  "Marçal",
  "Ewa",
  "Ørjan",
  "Çağan",
  "Ōta",
  "Dvořena",
  "Ülle",
  "Anaïs",
  "Jérôme",
  "Niño",
  "Strœm",
  "Élise",
  "Mário",
];
const SURNAMES = [
  "Müller",
  "Núñez",
  "Strauß",
  "Øvergaard",
  "Wałęsa",
  "Gómez",
  "Lefèvre",
  "Dvořák",
  "Kowalczyk",
  "Ærø",
  "Château",
  "Ibáñez",
  "Öztürk",
  "Brontë",
  "Ångström",
  "Côté",
  "Häkkinen",
  "Nøkleby",
  "Fernández",
  "Łoś",
  "Peña",
  "Dupré",
  "Größer",
  "Sæther",
  "Ruíz",
  "Schäfer",
  "Bérubé",
  "Šimek",
  "Jäger",
  "Çelebi",
];
const PLACES = [
  "La Coruña, España",
  "Frémont, Nebraska",
  "Kraków, Polska",
  "Tromsø, Norge",
  "Zürich, Schweiz",
  "Gdańsk, Polska",
  "Besançon, France",
  "Malmö, Sverige",
  "Reykjavík, Ísland",
  "São Paulo, Brasil",
  "Köln, Deutschland",
  "Łódź, Polska",
  "Ærøskøbing, Danmark",
  "Mülheim an der Ruhr",
  "Córdoba, España",
  "Orléans, France",
  "Göteborg, Sverige",
  "Brønnøysund, Norge",
  "Genève, Suisse",
  "Jyväskylä, Suomi",
];

/** The letters each set can hold: ANSEL any Latin letter its marks make, the code pages their own. */
function holds(set: FixtureSet, text: string): boolean {
  if (set === "UNICODE") return true;
  return encode(set, text) !== null;
}

const reverse = (table: Uint16Array) => new Map(Array.from(table, (unit, at) => [unit, at + 0x80]));
const CP1252_BYTES = reverse(CP1252);
const CP437_BYTES = reverse(CP437);
const ANSEL_LETTER_BYTES = new Map(Array.from(ANSEL_LETTERS, ([byte, unit]) => [unit, byte]));
// GEDCOM writes ß as 0xcf; the MARC code 0xc7 is read too.
ANSEL_LETTER_BYTES.set(0xdf, 0xcf);
ANSEL_LETTER_BYTES.set(0x65, 0x65);
ANSEL_LETTER_BYTES.set(0x6f, 0x6f);
const ANSEL_MARK_BYTES = new Map(Array.from(ANSEL_MARKS, ([byte, unit]) => [unit, byte]));

/** The bytes of a text in a single-byte set, or null when a letter does not fit. */
function encode(set: Exclude<FixtureSet, "UNICODE">, text: string): number[] | null {
  const out: number[] = [];
  for (const char of text.normalize("NFC")) {
    const unit = char.codePointAt(0)!;
    if (unit < 0x80) {
      out.push(unit);
      continue;
    }
    if (set !== "ANSEL") {
      const byte = (set === "ANSI" ? CP1252_BYTES : CP437_BYTES).get(unit);
      if (byte === undefined) return null;
      out.push(byte);
      continue;
    }
    const letter = ANSEL_LETTER_BYTES.get(unit);
    if (letter !== undefined) {
      out.push(letter);
      continue;
    }
    // A letter with marks: the marks first, then the letter they sit on.
    const [base, ...marks] = Array.from(char.normalize("NFD"));
    const markBytes = marks.map((mark) => ANSEL_MARK_BYTES.get(mark.codePointAt(0)!));
    const baseUnit = base!.codePointAt(0)!;
    const baseByte = baseUnit < 0x80 ? baseUnit : ANSEL_LETTER_BYTES.get(baseUnit);
    if (baseByte === undefined || marks.length === 0 || markBytes.includes(undefined)) return null;
    out.push(...(markBytes as number[]), baseByte);
  }
  return out;
}

export interface FixturePerson {
  given: string;
  surname: string;
  place: string;
  note: string;
}

/** The people of a set's file: every pairing of its names, cycling through its places, `count` of them. */
export function fixturePeople(set: FixtureSet, count: number): FixturePerson[] {
  const given = GIVEN.filter((name) => holds(set, name));
  const surnames = SURNAMES.filter((name) => holds(set, name));
  const places = PLACES.filter((name) => holds(set, name));
  return Array.from({ length: count }, (_, at) => {
    const person = {
      given: given[at % given.length]!,
      surname: surnames[Math.floor(at / given.length) % surnames.length]!,
      place: places[at % places.length]!,
    };
    return { ...person, note: `${person.given} ${person.surname} was born in ${person.place}.` };
  });
}

/** The GEDCOM text of the people: families of three (two partners and a child). */
export function fixtureText(set: FixtureSet, people: readonly FixturePerson[], lineEnd = "\r\n"): string {
  const lines = [
    "0 HEAD",
    "1 SOUR CHARSET_FIXTURE",
    "1 GEDC",
    "2 VERS 5.5.1",
    "2 FORM LINEAGE-LINKED",
    `1 CHAR ${set}`,
    `1 _TREE Letters in ${set}`,
  ];
  people.forEach((person, at) => {
    lines.push(
      `0 @I${at + 1}@ INDI`,
      `1 NAME ${person.given} /${person.surname}/`,
      `1 SEX ${at % 3 === 1 ? "F" : "M"}`,
      "1 BIRT",
      `2 DATE ${1 + (at % 28)} MAR ${1800 + (at % 150)}`,
      `2 PLAC ${person.place}`,
      `1 NOTE ${person.note}`,
    );
    const family = Math.floor(at / 3) + 1;
    if (family * 3 <= people.length) lines.push(at % 3 === 2 ? `1 FAMC @F${family}@` : `1 FAMS @F${family}@`);
  });
  for (let at = 0; at + 2 < people.length; at += 3) {
    lines.push(`0 @F${at / 3 + 1}@ FAM`, `1 HUSB @I${at + 1}@`, `1 WIFE @I${at + 2}@`, `1 CHIL @I${at + 3}@`);
  }
  lines.push("0 TRLR");
  return lines.join(lineEnd) + lineEnd;
}

/** The file's bytes in its set; UTF-16 little-endian with its mark for UNICODE. */
export function fixtureBytes(set: FixtureSet, text: string): Uint8Array {
  if (set === "UNICODE") {
    const out = new Uint8Array(2 + text.length * 2);
    const view = new DataView(out.buffer);
    view.setUint16(0, 0xfeff, true);
    for (let at = 0; at < text.length; at += 1) view.setUint16(2 + at * 2, text.charCodeAt(at), true);
    return out;
  }
  const bytes = encode(set, text);
  if (bytes === null) throw new Error(`the text does not fit ${set}`);
  return new Uint8Array(bytes);
}
