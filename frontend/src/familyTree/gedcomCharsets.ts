// The text of a GEDCOM file from its bytes. A byte-order mark names UTF-8 or
// UTF-16; without one the HEAD record's CHAR line names the set the file was
// written in: ANSEL (GEDCOM's own, its accents written before the letter),
// ANSI (Windows code page 1252), IBMPC (code page 437), ASCII or UTF-8, and
// UTF-8 when it names none. A set this reader does not know is refused by
// name rather than read as another. A byte the set does not define becomes
// U+FFFD and is counted, so the import can say how many letters it lost.
import { refuse, succeed, type Outcome } from "./outcome";

/** A file's text, the set it was read in, and how many of its letters could not be read. */
export interface DecodedText {
  text: string;
  charset: string;
  unreadable: number;
}

export const unknownCharset = (name: string) =>
  `This GEDCOM file is written in the character set \u201c${name}\u201d, which cannot be read here. Export it from the other program in UTF-8 (or ANSEL), then import it again.`;

const REPLACEMENT = 0xfffd;

/** Code page 1252 from 0x80 to 0x9f (0xa0 on it is Latin-1); U+FFFD where the page defines nothing. */
const CP1252_HIGH =
  "\u20ac\ufffd\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\ufffd\u017d\ufffd" +
  "\ufffd\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\ufffd\u017e\u0178";

/** Code page 437 from 0x80 to 0xff. */
const CP437_HIGH =
  "\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5" +
  "\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192" +
  "\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb" +
  "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510" +
  "\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567" +
  "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580" +
  "\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229" +
  "\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0";

/** The letters of a single-byte set from 0x80 to 0xff, U+FFFD where it defines none. */
function highHalf(from0x80: string): Uint16Array {
  const table = new Uint16Array(128).fill(REPLACEMENT);
  for (let at = 0; at < from0x80.length; at += 1) table[at] = from0x80.charCodeAt(at);
  return table;
}

export const CP1252 = (() => {
  const table = highHalf(CP1252_HIGH);
  for (let byte = 0xa0; byte <= 0xff; byte += 1) table[byte - 0x80] = byte;
  return table;
})();
export const CP437 = highHalf(CP437_HIGH);
const ASCII = highHalf("");

/** ANSEL's spacing letters and signs above 0x7f, with GEDCOM's additions (the boxes, midline e and o, ß). */
export const ANSEL_LETTERS: ReadonlyMap<number, number> = new Map([
  [0xa1, 0x0141], // Ł
  [0xa2, 0x00d8], // Ø
  [0xa3, 0x0110], // Đ
  [0xa4, 0x00de], // Þ
  [0xa5, 0x00c6], // Æ
  [0xa6, 0x0152], // Œ
  [0xa7, 0x02b9], // soft sign
  [0xa8, 0x00b7], // middle dot
  [0xa9, 0x266d], // flat
  [0xaa, 0x00ae], // registered
  [0xab, 0x00b1], // plus or minus
  [0xac, 0x01a0], // Ơ
  [0xad, 0x01af], // Ư
  [0xae, 0x02bc], // alif
  [0xb0, 0x02bb], // ayn
  [0xb1, 0x0142], // ł
  [0xb2, 0x00f8], // ø
  [0xb3, 0x0111], // đ
  [0xb4, 0x00fe], // þ
  [0xb5, 0x00e6], // æ
  [0xb6, 0x0153], // œ
  [0xb7, 0x02ba], // hard sign
  [0xb8, 0x0131], // dotless i
  [0xb9, 0x00a3], // pound
  [0xba, 0x00f0], // eth
  [0xbc, 0x01a1], // ơ
  [0xbd, 0x01b0], // ư
  [0xbe, 0x25a1], // empty box
  [0xbf, 0x25a0], // black box
  [0xc0, 0x00b0], // degree
  [0xc1, 0x2113], // script l
  [0xc2, 0x2117], // sound recording copyright
  [0xc3, 0x00a9], // copyright
  [0xc4, 0x266f], // sharp
  [0xc5, 0x00bf], // inverted question mark
  [0xc6, 0x00a1], // inverted exclamation mark
  [0xc7, 0x00df], // ß
  [0xc8, 0x20ac], // euro
  [0xcd, 0x0065], // midline e
  [0xce, 0x006f], // midline o
  [0xcf, 0x00df], // ß
]);

/** ANSEL's combining marks: each is written before the letter it sits on. */
export const ANSEL_MARKS: ReadonlyMap<number, number> = new Map([
  [0xe0, 0x0309], // hook above
  [0xe1, 0x0300], // grave
  [0xe2, 0x0301], // acute
  [0xe3, 0x0302], // circumflex
  [0xe4, 0x0303], // tilde
  [0xe5, 0x0304], // macron
  [0xe6, 0x0306], // breve
  [0xe7, 0x0307], // dot above
  [0xe8, 0x0308], // diaeresis
  [0xe9, 0x030c], // caron
  [0xea, 0x030a], // ring above
  [0xeb, 0xfe20], // ligature, left half
  [0xec, 0xfe21], // ligature, right half
  [0xed, 0x0315], // comma above right
  [0xee, 0x030b], // double acute
  [0xef, 0x0310], // candrabindu
  [0xf0, 0x0327], // cedilla
  [0xf1, 0x0328], // ogonek
  [0xf2, 0x0323], // dot below
  [0xf3, 0x0324], // diaeresis below
  [0xf4, 0x0325], // ring below
  [0xf5, 0x0333], // double low line
  [0xf6, 0x0332], // low line
  [0xf7, 0x0326], // comma below
  [0xf8, 0x031c], // left half ring below
  [0xf9, 0x032e], // breve below
  [0xfa, 0xfe22], // double tilde, left half
  [0xfb, 0xfe23], // double tilde, right half
  [0xfe, 0x0313], // comma above
]);

/** Code units are joined into text this many at a time: one call with millions of arguments overflows the stack. */
const CHUNK = 0x2000;

class TextBuilder {
  private readonly parts: string[] = [];
  private readonly units = new Uint16Array(CHUNK);
  private size = 0;

  push(unit: number) {
    if (this.size === CHUNK) this.spill();
    this.units[this.size++] = unit;
  }

  text(): string {
    this.spill();
    return this.parts.join("");
  }

  private spill() {
    this.parts.push(String.fromCharCode(...this.units.subarray(0, this.size)));
    this.size = 0;
  }
}

function singleByte(bytes: Uint8Array, high: Uint16Array): { text: string; unreadable: number } {
  const out = new TextBuilder();
  let unreadable = 0;
  for (const byte of bytes) {
    const unit = byte < 0x80 ? byte : high[byte - 0x80]!;
    if (unit === REPLACEMENT) unreadable += 1;
    out.push(unit);
  }
  return { text: out.text(), unreadable };
}

const isLineEnd = (byte: number) => byte === 0x0a || byte === 0x0d;

/** ANSEL to Unicode in its composed form (NFC): marks move behind their letter and join it where Unicode has the pair. */
function ansel(bytes: Uint8Array): { text: string; unreadable: number } {
  const out = new TextBuilder();
  let unreadable = 0;
  const marks: number[] = [];
  const putMarks = () => {
    for (const mark of marks) out.push(mark);
    marks.length = 0;
  };
  for (const byte of bytes) {
    const mark = ANSEL_MARKS.get(byte);
    if (mark !== undefined) {
      marks.push(mark);
      continue;
    }
    // A mark before a line end has no letter to sit on: it is kept where it stands, not moved onto the break.
    if (isLineEnd(byte)) putMarks();
    let unit: number;
    if (byte < 0x80) unit = byte;
    else {
      unit = ANSEL_LETTERS.get(byte) ?? REPLACEMENT;
      if (unit === REPLACEMENT) unreadable += 1;
    }
    out.push(unit);
    putMarks();
  }
  putMarks();
  return { text: out.text().normalize("NFC"), unreadable };
}

type UnicodeForm = "utf-8" | "utf-16le" | "utf-16be";

/** Text through the page's decoder; sequences it cannot read are counted (a U+FFFD written in the file itself is not). */
function unicode(bytes: Uint8Array, form: UnicodeForm): { text: string; unreadable: number } {
  try {
    return { text: new TextDecoder(form, { fatal: true, ignoreBOM: true }).decode(bytes), unreadable: 0 };
  } catch {
    const text = new TextDecoder(form, { ignoreBOM: true }).decode(bytes);
    let replaced = 0;
    for (let at = text.indexOf("\ufffd"); at >= 0; at = text.indexOf("\ufffd", at + 1)) replaced += 1;
    return { text, unreadable: Math.max(0, replaced - writtenReplacements(bytes, form)) };
  }
}

/** How many U+FFFD the file itself holds, written whole in its form. */
function writtenReplacements(bytes: Uint8Array, form: UnicodeForm): number {
  let count = 0;
  if (form === "utf-8") {
    for (let at = 0; at + 2 < bytes.length; at += 1)
      if (bytes[at] === 0xef && bytes[at + 1] === 0xbf && bytes[at + 2] === 0xbd) count += 1;
  } else {
    const [first, second] = form === "utf-16le" ? [0xfd, 0xff] : [0xff, 0xfd];
    for (let at = 0; at + 1 < bytes.length; at += 2) if (bytes[at] === first && bytes[at + 1] === second) count += 1;
  }
  return count;
}

/** The HEAD record's CHAR value, upper-cased, or "" when it has none. The HEAD is read in any ASCII-based set. */
export function declaredCharset(bytes: Uint8Array): string {
  // A HEAD record is a few dozen lines; its CHAR line stands well inside this much of the file.
  const head = new TextDecoder("windows-1252").decode(bytes.subarray(0, 256 * 1024));
  let inHead = false;
  for (const line of head.split(/\r\n|\r|\n/)) {
    const match = /^\s*(\d+)\s+(?:@[^@]+@\s+)?([A-Za-z0-9_]+)(?:\s(.*))?$/.exec(line);
    if (!match) continue;
    const level = Number(match[1]);
    const tag = match[2]!.toUpperCase();
    if (level === 0) {
      if (inHead) return "";
      inHead = tag === "HEAD";
      continue;
    }
    if (inHead && level === 1 && tag === "CHAR") return (match[3] ?? "").trim().toUpperCase();
  }
  return "";
}

/** The text of a GEDCOM file's bytes, by its byte-order mark or its declared character set. */
export function decodeGedcom(bytes: Uint8Array): Outcome<DecodedText> {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf)
    return succeed({ charset: "UTF-8", ...unicode(bytes.subarray(3), "utf-8") });
  if (bytes[0] === 0xff && bytes[1] === 0xfe)
    return succeed({ charset: "UTF-16", ...unicode(bytes.subarray(2), "utf-16le") });
  if (bytes[0] === 0xfe && bytes[1] === 0xff)
    return succeed({ charset: "UTF-16", ...unicode(bytes.subarray(2), "utf-16be") });
  const declared = declaredCharset(bytes);
  switch (declared) {
    case "":
    case "UTF-8":
    case "UTF8":
    // Without a byte-order mark the HEAD could be read byte by byte, so a file that says UNICODE is not UTF-16.
    case "UNICODE":
      return succeed({ charset: declared || "UTF-8", ...unicode(bytes, "utf-8") });
    case "ANSEL":
      return succeed({ charset: declared, ...ansel(bytes) });
    case "ANSI":
      return succeed({ charset: declared, ...singleByte(bytes, CP1252) });
    case "IBMPC":
      return succeed({ charset: declared, ...singleByte(bytes, CP437) });
    case "ASCII":
      return succeed({ charset: declared, ...singleByte(bytes, ASCII) });
    default:
      return refuse(unknownCharset(declared));
  }
}

/** The text of a JSON backup, which is always written in UTF-8; a byte-order mark is dropped. */
export function decodeUtf8(bytes: Uint8Array): DecodedText {
  const body = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? bytes.subarray(3) : bytes;
  return { charset: "UTF-8", ...unicode(body, "utf-8") };
}
