// The reader's view of a book's text: the chapters it shows, their
// paragraphs, progress through the book and the label of a bookmark.
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { shortenAtWord, wordCount } from "../text";

export const LABEL_LIMIT = 140;
/** Two places closer than this in one chapter are the same spot. */
export const SAME_SPOT = 0.02;

export function readableChapters(book: LibraryBook): LibraryChapter[] {
  return book.chapters.filter((chapter) => chapter.content.trim() !== "");
}

export interface Paragraph {
  /** The paragraph's place in the split at blank lines, the index read-aloud points at. */
  index: number;
  text: string;
}

export function chapterParagraphs(content: string): Paragraph[] {
  return content
    .split(/\n{2,}/)
    .map((text, index) => ({ index, text: text.trim() }))
    .filter((paragraph) => paragraph.text !== "");
}

export function clampIndex(index: number, count: number): number {
  return Math.min(Math.max(0, count - 1), Math.max(0, Math.floor(index)));
}

/** Words before the chapter, plus its words × the ratio, against all words. */
export function bookProgressPercent(
  chapters: readonly LibraryChapter[],
  chapterIndex: number,
  ratio: number,
  counts = chapters.map((c) => wordCount(c.content)),
): number {
  const total = counts.reduce((sum, count) => sum + count, 0);
  if (total === 0) return 0;
  const index = clampIndex(chapterIndex, chapters.length);
  const before = counts.slice(0, index).reduce((sum, count) => sum + count, 0);
  const within = (counts[index] ?? 0) * Math.min(1, Math.max(0, ratio));
  return Math.min(100, Math.max(0, ((before + within) / total) * 100));
}

export function bookmarkLabel(chapter: LibraryChapter, ratio: number): string {
  const paragraphs = chapterParagraphs(chapter.content);
  if (paragraphs.length === 0) return chapter.title;
  const paragraph = paragraphs[clampIndex(ratio * paragraphs.length, paragraphs.length)];
  return shortenAtWord(paragraph?.text ?? "", LABEL_LIMIT);
}

export function sameSpot(
  a: { chapterIndex: number; ratio: number },
  b: { chapterIndex: number; ratio: number },
): boolean {
  return a.chapterIndex === b.chapterIndex && Math.abs(a.ratio - b.ratio) < SAME_SPOT;
}
