// Reads GEDCOM text into its records: each line a level, an optional
// cross-reference id, a tag and a value, nested under the nearest earlier
// line of a smaller level. One pass over the text; no recursion, so however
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
  children: GedcomLine[];
}

const LINE = /^(\d+)\s+(?:(@[^@]+@)\s+)?([A-Za-z0-9_]+)(?:\s([\s\S]*))?$/;

export const notGedcomLine = (line: number) => `This is not a GEDCOM file: line ${line} does not start with a level and a tag.`;
export const levelJump = (line: number, from: number, to: number) =>
  `This is not a GEDCOM file: line ${line} jumps from level ${from} to ${to}.`;
export const badStartLevel = (line: number, level: number) => `This is not a GEDCOM file: line ${line} starts at level ${level}.`;

/** The records (level-0 lines) of the text, with their lines below them. */
export function readGedcomLines(text: string): Outcome<GedcomLine[]> {
  const records: GedcomLine[] = [];
  // stack[n] is the open line of level n.
  const stack: GedcomLine[] = [];
  let start = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  let number = 0;
  while (start <= text.length) {
    let end = start;
    while (end < text.length && text.charCodeAt(end) !== 10 && text.charCodeAt(end) !== 13) end += 1;
    number += 1;
    const line = text.slice(start, end);
    start = end + (text.charCodeAt(end) === 13 && text.charCodeAt(end + 1) === 10 ? 2 : 1);
    if (line.trim() === "") {
      if (end >= text.length) break;
      continue;
    }
    const match = LINE.exec(line.trimStart());
    if (!match) return refuse(notGedcomLine(number));
    const level = Number(match[1]);
    const raw = match[4] ?? "";
    const parsed: GedcomLine = { tag: match[3]!.toUpperCase(), xref: match[2] ?? "", value: raw.trim(), raw, children: [] };
    if (level === 0) {
      records.push(parsed);
    } else if (stack.length === 0) {
      return refuse(badStartLevel(number, level));
    } else if (level > stack.length) {
      return refuse(levelJump(number, stack.length - 1, level));
    } else {
      stack[level - 1]!.children.push(parsed);
    }
    stack.length = Math.min(stack.length, level);
    stack.push(parsed);
    if (end >= text.length) break;
  }
  return succeed(records);
}
