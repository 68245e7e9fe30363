// Text helpers shared by the import, the shelf and the reader.
import type { LibraryChapter } from "../backend/records";
import { cutToCodePoints } from "../text/codePoints";

/**
 * The chapters a book is read in: those with text. The reader numbers these,
 * and the shelf and the import count these, so a book has one chapter count.
 */
export function readableChapters(book: { chapters: readonly LibraryChapter[] }): LibraryChapter[] {
  return book.chapters.filter((chapter) => chapter.content.trim() !== "");
}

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

/** Letters of the scripts written from right to left. */
const RIGHT_TO_LEFT =
  /[\p{Script=Hebrew}\p{Script=Arabic}\p{Script=Syriac}\p{Script=Thaana}\p{Script=Nko}\p{Script=Samaritan}\p{Script=Mandaic}\p{Script=Adlam}\p{Script=Hanifi_Rohingya}\u200f]/u;
/** The first letter or direction mark of a text: what its direction follows, as the Unicode bidirectional rules read it. */
const FIRST_STRONG = /[\p{L}\u200e\u200f]/u;

/**
 * The direction a chapter is laid out in: that of its first letter, a
 * direction mark included (the import writes one where a file declared
 * another direction than its first letter shows).
 */
export function chapterDirection(content: string): "ltr" | "rtl" {
  const first = FIRST_STRONG.exec(content)?.[0];
  return first !== undefined && RIGHT_TO_LEFT.test(first) ? "rtl" : "ltr";
}
