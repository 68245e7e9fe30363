// The inline syntax of a text block, parsed into a tree of tokens. The
// renderer turns the tokens into elements; note text itself never becomes
// markup. Every token keeps its place in the stored text, so a point on the
// shown text can be mapped back to a place in the stored one.
//
// The rules run in a fixed order, each over every level of the tree built so
// far (later rules see the elements of earlier ones as single opaque units, so
// formats nest: a wiki link may hold bold text). Each occurrence is the
// shortest possible and never crosses a line break.
//
// Inline code is literal: its span is found before every other rule and no
// rule looks inside it, so `**` written in code shows its asterisks rather
// than opening a bold stretch that swallows the code's backquotes. Code still
// nests inside the other formats (bold around a code span stays bold).

export type InlineFormat =
  "bold" | "italic" | "underline" | "strikethrough" | "highlight" | "code" | "superscript" | "subscript";

/** Positions are offsets into the stored text, in UTF-16 code units; `end` is exclusive. */
export type InlineNode =
  | { kind: "text"; text: string; start: number }
  | { kind: "format"; format: InlineFormat; start: number; end: number; children: InlineNode[] }
  | { kind: "mention"; documentId: string; start: number; end: number; label: InlineNode[] }
  | { kind: "wikiLink"; start: number; end: number; children: InlineNode[] }
  | { kind: "footnoteRef"; start: number; end: number; children: InlineNode[] };

/** The delimiter of each format, written on both sides of the text. */
export const FORMAT_MARKERS: Readonly<Record<InlineFormat, string>> = {
  bold: "**",
  italic: "*",
  underline: "__",
  strikethrough: "~~",
  highlight: "==",
  code: "`",
  superscript: "^",
  subscript: "~",
};

const FORMAT_ORDER: readonly InlineFormat[] = [
  "code",
  "bold",
  "italic",
  "underline",
  "strikethrough",
  "highlight",
  "superscript",
  "subscript",
];

/** Whether a unit is an element no later rule looks inside: a code span. */
const literal = (unit: Unit) => typeof unit !== "number" && unit.kind === "format" && unit.format === "code";

// While parsing, a level is a list of units: a stored character (its offset)
// or an element made by an earlier rule.
interface Element {
  kind: "format" | "mention" | "wikiLink" | "footnoteRef";
  format?: InlineFormat;
  documentId?: string;
  start: number;
  end: number;
  children: Unit[];
}
type Unit = number | Element;

// Elements stand in the flat form of a level as this character; whether a
// position is an element is read from the units, never from the character.
const ELEMENT_MARK = "\uFFFC";

interface Level {
  units: Unit[];
  flat: string;
  /** For each position, where its line ends (the next line break, or the end). */
  lineEnd: number[];
}

// The characters that end a line for the rules, as a pattern's "." sees them.
const LINE_BREAKS = new Set(["\n", "\r", "\u2028", "\u2029"]);

function levelOf(text: string, units: Unit[]): Level {
  let flat = "";
  for (const unit of units) flat += typeof unit === "number" ? text[unit] : ELEMENT_MARK;
  const lineEnd = new Array<number>(flat.length + 1);
  lineEnd[flat.length] = flat.length;
  for (let p = flat.length - 1; p >= 0; p -= 1) {
    lineEnd[p] = LINE_BREAKS.has(flat[p] as string) ? p : (lineEnd[p + 1] as number);
  }
  return { units, flat, lineEnd };
}

const startOf = (unit: Unit) => (typeof unit === "number" ? unit : unit.start);
const endOf = (unit: Unit) => (typeof unit === "number" ? unit + 1 : unit.end);

/**
 * A caret belonging to footnote syntax ("[^") opens and closes no superscript,
 * so that two footnote references on one line stay two references.
 */
function footnoteCaret(level: Level, at: number): boolean {
  return at > 0 && level.flat[at - 1] === "[" && typeof level.units[at - 1] === "number";
}

/** The shortest `marker` text `marker` occurrences of one format at one level. */
function applyFormat(level: Level, format: InlineFormat): Unit[] {
  const marker = FORMAT_MARKERS[format];
  const size = marker.length;
  const { flat, units } = level;
  const eligible = (at: number) =>
    flat.startsWith(marker, at) && !(format === "superscript" && footnoteCaret(level, at));
  const out: Unit[] = [];
  let i = 0;
  while (i < units.length) {
    if (!eligible(i)) {
      out.push(units[i] as Unit);
      i += 1;
      continue;
    }
    const lineEnd = level.lineEnd[i] as number;
    let close = -1;
    for (let j = flat.indexOf(marker, i + size + 1); j >= 0 && j + size <= lineEnd; j = flat.indexOf(marker, j + 1)) {
      if (eligible(j)) {
        close = j;
        break;
      }
    }
    if (close < 0) {
      // No later opener on this line can close either: its closers would be
      // among the ones just refused.
      for (; i < lineEnd; i += 1) out.push(units[i] as Unit);
      continue;
    }
    out.push({
      kind: "format",
      format,
      start: startOf(units[i] as Unit),
      end: endOf(units[close + size - 1] as Unit),
      children: units.slice(i + size, close),
    });
    i = close + size;
  }
  return out;
}

const MENTION_MIDDLE = "](doc:";

/** "@[" label "](doc:" id ")": the label at least one unit, the id plain characters other than ")". */
function applyMentions(text: string, level: Level): Unit[] {
  const { flat, units } = level;
  const out: Unit[] = [];
  let i = 0;
  while (i < units.length) {
    if (!flat.startsWith("@[", i)) {
      out.push(units[i] as Unit);
      i += 1;
      continue;
    }
    const lineEnd = level.lineEnd[i] as number;
    let found: { middle: number; close: number } | null = null;
    for (let k = flat.indexOf(MENTION_MIDDLE, i + 3); k >= 0 && k < lineEnd; k = flat.indexOf(MENTION_MIDDLE, k + 1)) {
      const idStart = k + MENTION_MIDDLE.length;
      const close = flat.indexOf(")", idStart);
      if (close <= idStart || close >= lineEnd) continue;
      const plain = units.slice(idStart, close).every((unit) => typeof unit === "number");
      if (plain) {
        found = { middle: k, close };
        break;
      }
    }
    if (!found) {
      for (; i < lineEnd; i += 1) out.push(units[i] as Unit);
      continue;
    }
    const idUnits = units.slice(found.middle + MENTION_MIDDLE.length, found.close) as number[];
    out.push({
      kind: "mention",
      documentId: idUnits.map((at) => text[at]).join(""),
      start: startOf(units[i] as Unit),
      end: endOf(units[found.close] as Unit),
      children: units.slice(i + 2, found.middle),
    });
    i = found.close + 1;
  }
  return out;
}

/** "[[" target "]]", the target at least one unit. */
function applyWikiLinks(level: Level): Unit[] {
  const { flat, units } = level;
  const out: Unit[] = [];
  let i = 0;
  while (i < units.length) {
    if (!flat.startsWith("[[", i)) {
      out.push(units[i] as Unit);
      i += 1;
      continue;
    }
    const lineEnd = level.lineEnd[i] as number;
    const close = flat.indexOf("]]", i + 3);
    if (close < 0 || close + 2 > lineEnd) {
      for (; i < lineEnd; i += 1) out.push(units[i] as Unit);
      continue;
    }
    out.push({
      kind: "wikiLink",
      start: startOf(units[i] as Unit),
      end: endOf(units[close + 1] as Unit),
      children: units.slice(i + 2, close),
    });
    i = close + 2;
  }
  return out;
}

/** "[^" label "]" not followed by ":", the label one or more units other than "]". */
function applyFootnoteRefs(level: Level): Unit[] {
  const { flat, units } = level;
  // The first "]" or line break at or after each position, found from the right once.
  const stop = new Array<number>(flat.length + 1);
  stop[flat.length] = flat.length;
  for (let p = flat.length - 1; p >= 0; p -= 1) {
    const isStop = (flat[p] === "]" || LINE_BREAKS.has(flat[p] as string)) && typeof units[p] === "number";
    stop[p] = isStop ? p : (stop[p + 1] as number);
  }
  const out: Unit[] = [];
  let i = 0;
  while (i < units.length) {
    const opens = flat.startsWith("[^", i);
    const close = opens ? (stop[i + 2] as number) : -1;
    const closes = opens && close > i + 2 && close < flat.length && flat[close] === "]";
    const definition = closes && flat[close + 1] === ":" && typeof units[close + 1] === "number";
    if (!closes || definition) {
      out.push(units[i] as Unit);
      i += 1;
      continue;
    }
    out.push({
      kind: "footnoteRef",
      start: startOf(units[i] as Unit),
      end: endOf(units[close] as Unit),
      children: units.slice(i + 2, close),
    });
    i = close + 1;
  }
  return out;
}

/** Runs one rule over a level: first inside the elements already made, then at the level itself. */
function applyRule(text: string, units: Unit[], rule: (level: Level) => Unit[]): Unit[] {
  const inner = units.map((unit) =>
    typeof unit === "number" || literal(unit) ? unit : { ...unit, children: applyRule(text, unit.children, rule) },
  );
  return rule(levelOf(text, inner));
}

function toNodes(text: string, units: Unit[]): InlineNode[] {
  const nodes: InlineNode[] = [];
  let run: { start: number; end: number } | null = null;
  const flush = () => {
    if (run) nodes.push({ kind: "text", text: text.slice(run.start, run.end), start: run.start });
    run = null;
  };
  for (const unit of units) {
    if (typeof unit === "number") {
      if (run && run.end === unit) run.end += 1;
      else {
        flush();
        run = { start: unit, end: unit + 1 };
      }
      continue;
    }
    flush();
    const children = toNodes(text, unit.children);
    const { start, end } = unit;
    switch (unit.kind) {
      case "format":
        nodes.push({ kind: "format", format: unit.format as InlineFormat, start, end, children });
        break;
      case "mention":
        nodes.push({ kind: "mention", documentId: unit.documentId ?? "", start, end, label: children });
        break;
      case "wikiLink":
        nodes.push({ kind: "wikiLink", start, end, children });
        break;
      case "footnoteRef":
        nodes.push({ kind: "footnoteRef", start, end, children });
        break;
    }
  }
  flush();
  return nodes;
}

// The rules in the order they run, each with the text that every match of it starts with.
const rules: readonly { opener: string; rule: (text: string, level: Level) => Unit[] }[] = [
  ...FORMAT_ORDER.map((format) => ({
    opener: FORMAT_MARKERS[format],
    rule: (_: string, level: Level) => applyFormat(level, format),
  })),
  { opener: "@[", rule: applyMentions },
  { opener: "[[", rule: (_, level) => applyWikiLinks(level) },
  { opener: "[^", rule: (_, level) => applyFootnoteRefs(level) },
];

/** The token tree of a text block's stored text. */
export function parseInline(text: string): InlineNode[] {
  if (text === "") return [];
  let units: Unit[] = Array.from({ length: text.length }, (_, at) => at);
  for (const { opener, rule } of rules) {
    // Plain characters next to each other at any level stand next to each
    // other in the text, so a rule whose opener the text lacks finds nothing.
    if (text.includes(opener)) units = applyRule(text, units, (level) => rule(text, level));
  }
  return toNodes(text, units);
}

/** A stretch of shown characters and the stored offset of its first one. */
export interface ShownPiece {
  start: number;
  text: string;
}

/**
 * The characters a reader sees, in order, each stretch with its place in the
 * stored text: formats hide their markers, a mention shows "@" and its label,
 * wiki links and footnote references show themselves as written.
 */
export function shownPieces(nodes: readonly InlineNode[]): ShownPiece[] {
  const pieces: ShownPiece[] = [];
  const walk = (list: readonly InlineNode[]) => {
    for (const node of list) {
      switch (node.kind) {
        case "text":
          pieces.push({ start: node.start, text: node.text });
          break;
        case "format":
          walk(node.children);
          break;
        case "mention":
          pieces.push({ start: node.start, text: "@" });
          walk(node.label);
          break;
        case "wikiLink":
          pieces.push({ start: node.start, text: "[[" });
          walk(node.children);
          pieces.push({ start: node.end - 2, text: "]]" });
          break;
        case "footnoteRef":
          pieces.push({ start: node.start, text: "[^" });
          walk(node.children);
          pieces.push({ start: node.end - 1, text: "]" });
          break;
      }
    }
  };
  walk(nodes);
  return pieces;
}

/** The shown text of a stored text. */
export function shownText(text: string): string {
  return shownPieces(parseInline(text))
    .map((piece) => piece.text)
    .join("");
}

/**
 * The stored offset of a point in the shown text (a count of shown UTF-16
 * units from the start). A point between two stretches belongs to the earlier
 * one, so typing there continues the format before it.
 */
export function storedOffset(text: string, shown: number): number {
  let seen = 0;
  for (const piece of shownPieces(parseInline(text))) {
    if (shown <= seen + piece.text.length) return piece.start + Math.max(0, shown - seen);
    seen += piece.text.length;
  }
  return text.length;
}
