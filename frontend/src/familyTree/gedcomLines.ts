// Reads GEDCOM text into its records: each line a level, an optional
// cross-reference id, a tag and a value, nested under the nearest earlier
// line of a smaller level. One pass over the lines; no recursion, so however
// deep a file nests, reading it cannot run out of stack.
import { refuse, succeed, type Outcome } from "./outcome";

export interface GedcomLine {
  tag: string;
  xref: string;
  /** The value, trimmed. */
  value: string;
  /**
   * The value exactly as it follows the one delimiter after the tag. Texts
   * keep it: a blank at the end of a piece continued by CONC is part of the
   * text, not padding.
   */
  raw: string;
  /**
   * The record the value points to ("@N1@" for the value @N1@), or "" when
   * the value is not a pointer. GEDCOM writes every "@" of a value as "@@":
   * `value` and `raw` hold each such pair as one "@", and a value that
   * begins with "@@" is no pointer.
   */
  pointer: string;
  children: GedcomLine[];
}

const LINE = /^(\d+)\s+(?:(@[^@]+@)\s+)?([A-Za-z0-9_]+)(?:\s([\s\S]*))?$/;
const POINTER = /^@[^@]+@$/;
const AT = 0x40;

export const notGedcomLine = (line: number) =>
  `This is not a GEDCOM file: line ${line} does not start with a level and a tag.`;
export const levelJump = (line: number, from: number, to: number) =>
  `This is not a GEDCOM file: line ${line} jumps from level ${from} to ${to}.`;
export const badStartLevel = (line: number, level: number) =>
  `This is not a GEDCOM file: line ${line} starts at level ${level}.`;

/** Shared by every line until it gets a line below it: most lines have none. */
const NO_CHILDREN: GedcomLine[] = [];

/** The records (level-0 lines) of the text, with their lines below them. */
export function readGedcomLines(text: string): Outcome<GedcomLine[]> {
  const records: GedcomLine[] = [];
  // stack[n] is the open line of level n.
  const stack: GedcomLine[] = [];
  const body = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  // Line ends are found one after the other, so a file of nothing but line breaks holds no list of them.
  const ends = /\r\n|\r|\n/g;
  let next = 0;
  for (let number = 1; next <= body.length; number += 1) {
    const found = ends.exec(body);
    const end = found ? found.index : body.length;
    const line = body.slice(next, end);
    next = found ? end + found[0].length : body.length + 1;
    if (line.trim() === "") continue;
    const match = LINE.exec(line.trimStart());
    if (!match) return refuse(notGedcomLine(number));
    const level = Number(match[1]);
    const written = match[4] ?? "";
    const trimmed = written.trim();
    const pointer = trimmed.charCodeAt(0) === AT && POINTER.test(trimmed) ? trimmed : "";
    const raw = written.includes("@@") ? written.replaceAll("@@", "@") : written;
    const value = raw === written ? trimmed : raw.trim();
    const parsed: GedcomLine = {
      tag: match[3]!.toUpperCase(),
      xref: match[2] ?? "",
      value,
      raw,
      pointer,
      children: NO_CHILDREN,
    };
    if (level === 0) {
      records.push(parsed);
    } else if (stack.length === 0) {
      return refuse(badStartLevel(number, level));
    } else if (level > stack.length) {
      return refuse(levelJump(number, stack.length - 1, level));
    } else {
      const parent = stack[level - 1]!;
      if (parent.children === NO_CHILDREN) parent.children = [];
      parent.children.push(parsed);
    }
    stack.length = Math.min(stack.length, level);
    stack.push(parsed);
  }
  return succeed(records);
}
