// Text helpers shared by the import, the shelf and the reader.
import { cutToCodePoints } from "../text/codePoints";

/** The words (white-space separated pieces) to an estimated page. */
export const WORDS_PER_PAGE = 250;

/**
 * White space runs collapsed to one space and trimmed; text longer than
 * `limit` code points is cut there, then back to its last space when that
 * lies beyond 0.6 × limit, and ends with "…".
 */
export function shortenAtWord(text: string, limit: number): string {
  const clean = text.replace(/\s+/g, " ").trim();
  const cut = cutToCodePoints(clean, limit);
  if (cut.length === clean.length) return clean;
  const space = cut.lastIndexOf(" ");
  const kept = space >= 0 && [...cut.slice(0, space)].length > 0.6 * limit ? cut.slice(0, space) : cut;
  return `${kept.trimEnd()}…`;
}

/** How many white-space separated pieces the text holds. */
export function wordCount(text: string): number {
  let count = 0;
  const words = /\S+/g;
  while (words.exec(text) !== null) count += 1;
  return count;
}

/** "1 book", "2 books"; the plural given where it is not noun + "s". */
export function countPhrase(count: number, noun: string, plural = `${noun}s`): string {
  return `${count} ${count === 1 ? noun : plural}`;
}
