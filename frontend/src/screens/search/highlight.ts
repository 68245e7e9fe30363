// Which pieces of a title or snippet match the words of a query, for marking
// them in the results. Operators and excluded words mark nothing.
const OPERATOR_PREFIX = /^(tag|is|in|prop):/i;

/** The terms of a query text; a quoted phrase is one term. */
export function highlightTerms(text: string): string[] {
  const raw: string[] = [];
  let current = "";
  let quoted = false;
  for (const ch of text) {
    if (ch === '"') quoted = !quoted;
    else if (!quoted && /\s/u.test(ch)) {
      raw.push(current);
      current = "";
    } else current += ch;
  }
  raw.push(current);
  return raw.map((term) => term.trim()).filter((term) => term && !term.startsWith("-") && !OPERATOR_PREFIX.test(term));
}

export interface HighlightPiece {
  text: string;
  marked: boolean;
}

/** Cuts `text` at every occurrence of a term, ignoring case; matched pieces are marked. */
export function splitForHighlight(text: string, terms: readonly string[]): HighlightPiece[] {
  if (!text) return [];
  if (terms.length === 0) return [{ text, marked: false }];
  const lowerText = text.toLowerCase();
  const lowerTerms = terms.map((term) => term.toLowerCase());
  const pieces: HighlightPiece[] = [];
  let plainStart = 0;
  let at = 0;
  while (at < text.length) {
    const hit = lowerTerms.findIndex((term) => term.length > 0 && lowerText.startsWith(term, at));
    if (hit < 0) {
      at += 1;
      continue;
    }
    if (at > plainStart) pieces.push({ text: text.slice(plainStart, at), marked: false });
    const end = at + (lowerTerms[hit] ?? "").length;
    pieces.push({ text: text.slice(at, end), marked: true });
    at = end;
    plainStart = end;
  }
  if (plainStart < text.length) pieces.push({ text: text.slice(plainStart), marked: false });
  return pieces;
}
