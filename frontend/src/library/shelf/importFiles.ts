// Picked files into the library, one after another: each file's books are
// stored as they are read; the first failure of a file ends that file and is
// reported with its name, books stored before it staying.
import { libraryClient } from "../../backend/clients/libraryClient";
import type { Invoke } from "../../backend/invoke";
import type { LibraryBook } from "../../backend/records";
import { coverForSlot, fileExtension, type ReadProgress, toLibraryBook } from "../import/bookRecord";
import { countedProgress, countText, type Progress } from "../../ui/progress/progressText";
import { parseBookBundle } from "../import/bookBundle";
import { checkBookFileSize, importBookFile } from "../import/importBook";
import { errorText } from "../../backend/errorText";
import { type BookLanguages, saveBookLanguages } from "../reader/bookLanguages";

export interface ImportOutcome {
  /** The stored records, in import order. */
  books: LibraryBook[];
  /** "name: message" for each file that failed. */
  failures: string[];
}

/** How far an import has come: the files handled, and the parts read of the file on its way. */
export interface ImportProgress {
  filesDone: number;
  files: number;
  /** The file being read and its chapter files (EPUB) or pages (PDF) read so far; none between files. */
  reading: { name: string; unit: "section" | "page"; done: number; total: number } | null;
}

/** The file's books, each with the languages its file declares (an EPUB's), kept beside it once it is stored. */
async function booksOfFile(
  file: File,
  slot: number,
  onPart: ReadProgress,
): Promise<{ book: LibraryBook; languages?: BookLanguages }[]> {
  if (fileExtension(file.name) === "json") {
    checkBookFileSize(file);
    return parseBookBundle(await file.text(), coverForSlot(slot)).map((book) => ({ book }));
  }
  const imported = await importBookFile(file, onPart);
  return [{ book: toLibraryBook(imported, file.name, slot), languages: imported.languages }];
}

/** `onProgress` hears the files handled so far (stored or failed), and the parts read of the one on its way. */
export async function importFiles(
  files: readonly File[],
  booksOnShelf: number,
  onProgress?: (progress: ImportProgress) => void,
  call?: Invoke,
): Promise<ImportOutcome> {
  const outcome: ImportOutcome = { books: [], failures: [] };
  onProgress?.({ filesDone: 0, files: files.length, reading: null });
  for (const [position, file] of files.entries()) {
    // An EPUB is read file by file of its spine; a file can hold no chapter (a cover, a title page), so
    // these are counted as sections: the chapters of the book are those the reader shows.
    const unit = fileExtension(file.name) === "pdf" ? "page" : "section";
    const onPart: ReadProgress = (done, total) =>
      onProgress?.({ filesDone: position, files: files.length, reading: { name: file.name, unit, done, total } });
    try {
      for (const { book, languages } of await booksOfFile(file, booksOnShelf + position, onPart)) {
        const stored = await libraryClient(call).add(book);
        if (languages) saveBookLanguages(stored.id, languages);
        outcome.books.push(stored);
      }
    } catch (failure) {
      outcome.failures.push(`${file.name}: ${errorText(failure)}`);
    }
    onProgress?.({ filesDone: position + 1, files: files.length, reading: null });
  }
  return outcome;
}

/**
 * The import's progress display: the pages or chapters of the file being read
 * ("Reading book.pdf: 120 of 500 pages"), after the files done when there are
 * several ("2 of 5 files · ..."); between files, the files done.
 */
export function importProgressShown(progress: ImportProgress): Progress {
  const files = countedProgress("Importing", progress.filesDone, progress.files, "file");
  const reading = progress.reading;
  if (!reading) return files;
  const part = `Reading ${reading.name}: ${countText(reading.done, reading.total, reading.unit)}`;
  if (progress.files === 1) return { done: reading.done, total: reading.total, text: part };
  return {
    done: progress.filesDone,
    total: progress.files,
    text: `${countText(progress.filesDone, progress.files, "file")} · ${part}`,
  };
}
