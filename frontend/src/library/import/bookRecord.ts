// What every import path shares: book ids, cover colours, titles from file
// names and the record sent to the back-end.
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import type { BookLanguages } from "../reader/bookLanguages";

/** Stored in the database as they stand, so kept byte for byte. */
export const bookCoverClasses = [
  "from-amber-700 to-amber-900",
  "from-emerald-700 to-emerald-900",
  "from-blue-700 to-blue-900",
  "from-purple-700 to-purple-900",
  "from-red-700 to-red-900",
  "from-teal-700 to-teal-900",
  "from-pink-700 to-pink-900",
  "from-indigo-700 to-indigo-900",
] as const;

export const DEFAULT_COVER = bookCoverClasses[0];

/** Told the parts of a file read so far (an EPUB's chapter files, a PDF's pages), of all of them. */
export type ReadProgress = (done: number, total: number) => void;

export interface ImportedBook {
  title: string;
  author: string;
  chapters: LibraryChapter[];
  /** The languages the file declares, kept on the page's side (not in the stored book). */
  languages?: BookLanguages;
}

export function newBookId(now = Date.now()): string {
  return `book_${now}_${Math.random().toString(36).slice(2, 8)}`;
}

/** The text after the file name's last ".", lower case; empty without one. */
export function fileExtension(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

export function coverForSlot(slot: number): string {
  return bookCoverClasses[((slot % 8) + 8) % 8] ?? DEFAULT_COVER;
}

export function titleFromFileName(name: string): string {
  const title = name
    .replace(/\.[^./]*$/, "")
    .replace(/_+/g, " ")
    .trim();
  return title === "" ? "Untitled book" : title;
}

export function toLibraryBook(book: ImportedBook, fileName: string, slot: number, now = new Date()): LibraryBook {
  return {
    id: newBookId(now.getTime()),
    title: book.title,
    author: book.author,
    file_type: fileExtension(fileName),
    color: coverForSlot(slot),
    chapters: book.chapters,
    created_at: now.toISOString(),
  };
}
