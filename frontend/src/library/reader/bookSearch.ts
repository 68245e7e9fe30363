// Search within a book, and the marking of matches in shown text.
import type { LibraryChapter } from "../../backend/records";
import { shortenAtWord } from "../text";

export const MIN_QUERY = 2;
export const MAX_HIT_CHAPTERS = 40;
export const MAX_COUNTED_HITS = 500;
const EXCERPT_LIMIT = 140;

export interface BookSearchHit {
  chapterIndex: number;
  chapterTitle: string;
  excerpt: string;
  ratio: number;
  occurrences: number;
}

export function searchBook(
  chapters: readonly LibraryChapter[],
  query: string,
  limit = MAX_HIT_CHAPTERS,
): BookSearchHit[] {
  const needle = query.trim().toLowerCase();
  if (needle.length < MIN_QUERY) return [];
  const hits: BookSearchHit[] = [];
  for (let index = 0; index < chapters.length && hits.length < limit; index += 1) {
    const chapter = chapters[index]!;
    const content = chapter.content.toLowerCase();
    const first = content.indexOf(needle);
    if (first < 0) continue;
    let occurrences = 0;
    for (let at = first; at >= 0 && occurrences < MAX_COUNTED_HITS; at = content.indexOf(needle, at + needle.length))
      occurrences += 1;
    const from = Math.max(0, first - 60);
    hits.push({
      chapterIndex: index,
      chapterTitle: chapter.title,
      excerpt: shortenAtWord(chapter.content.slice(from, first + needle.length + 120), EXCERPT_LIMIT),
      ratio: chapter.content.length === 0 ? 0 : first / chapter.content.length,
      occurrences,
    });
  }
  return hits;
}

export interface HighlightPiece {
  text: string;
  hit: boolean;
}

export function splitHighlights(text: string, query: string): HighlightPiece[] {
  const needle = query.trim().toLowerCase();
  if (needle.length < MIN_QUERY) return [{ text, hit: false }];
  const lower = text.toLowerCase();
  const pieces: HighlightPiece[] = [];
  let from = 0;
  // Lower-casing may change the length of some letters; match only where it does not.
  const aligned = lower.length === text.length;
  for (let at = lower.indexOf(needle); aligned && at >= 0; at = lower.indexOf(needle, at + needle.length)) {
    if (at > from) pieces.push({ text: text.slice(from, at), hit: false });
    pieces.push({ text: text.slice(at, at + needle.length), hit: true });
    from = at + needle.length;
  }
  if (from < text.length || pieces.length === 0) pieces.push({ text: text.slice(from), hit: false });
  return pieces;
}
