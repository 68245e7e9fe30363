// The reader's view of a book's text: the chapters it shows, their
// paragraphs, progress through the book and the label of a bookmark.
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { chapterDirection, readableChapters, shortenAtWord, wordCount } from "../text";

export { chapterDirection, readableChapters };

export const LABEL_LIMIT = 140;
/** Two places closer than this in one chapter are the same spot. */
export const SAME_SPOT = 0.02;

export interface Paragraph {
  /** The paragraph's place in the split at blank lines, the index read-aloud points at. */
  index: number;
  text: string;
  /** The level (1 to 6) of a heading inside the chapter, as the book's file marked it; 0 for running text. */
  heading: number;
}

/** A heading inside a chapter, as the EPUB import writes it: one line of "#" marks (its level), a blank and its text. */
const HEADING_LINE = /^(#{1,6}) (\S[^\n]*)$/;

/** Whether the book's text marks its headings: an EPUB's import writes them so; other books' "#" is their own text. */
export function marksHeadings(book: Pick<LibraryBook, "file_type">): boolean {
  return book.file_type === "epub" || book.file_type === "ibooks";
}

export function chapterParagraphs(content: string, headings = false): Paragraph[] {
  return content
    .split(/\n{2,}/)
    .map((part, index) => {
      const text = part.trim();
      const marked = headings ? HEADING_LINE.exec(text) : null;
      return marked ? { index, text: marked[2]!, heading: marked[1]!.length } : { index, text, heading: 0 };
    })
    .filter((paragraph) => paragraph.text !== "");
}

/** The chapter's text as it is spoken: the heading marks dropped, each paragraph where it was. */
export function spokenText(content: string, headings: boolean): string {
  return headings ? content.replace(/(^|\n\n)[ \t]*#{1,6} (?=\S)/g, "$1") : content;
}

/**
 * Whether a paragraph may open with a large first letter: only in scripts of
 * separate letters. In Arabic and the other joining scripts a letter cut from
 * its word changes its form, and Hebrew and the scripts of South and South-East
 * Asia have no such custom, so those open plainly.
 */
export function takesDropCapital(text: string): boolean {
  const first = /\p{L}/u.exec(text)?.[0];
  return (
    first !== undefined &&
    /[\p{Script=Latin}\p{Script=Greek}\p{Script=Cyrillic}\p{Script=Armenian}\p{Script=Georgian}]/u.test(first)
  );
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
