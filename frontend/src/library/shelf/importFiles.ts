// Picked files into the library, one after another: each file's books are
// stored as they are read; the first failure of a file ends that file and is
// reported with its name, books stored before it staying.
import type { Invoke } from "../../shell/invoke";
import type { LibraryBook } from "../../shell/records";
import { coverForSlot, fileExtension, toLibraryBook } from "../import/bookRecord";
import { parseBookBundle } from "../import/bookBundle";
import { checkBookFileSize, importBookFile } from "../import/importBook";

export interface ImportOutcome {
  /** The stored records, in import order. */
  books: LibraryBook[];
  /** "name: message" for each file that failed. */
  failures: string[];
}

const messageOf = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

async function booksOfFile(file: File, slot: number): Promise<LibraryBook[]> {
  if (fileExtension(file.name) === "json") {
    checkBookFileSize(file);
    return parseBookBundle(await file.text(), coverForSlot(slot));
  }
  return [toLibraryBook(await importBookFile(file), file.name, slot)];
}

/** `onFileDone` hears the files handled so far (stored or failed), of all of them. */
export async function importFiles(
  files: readonly File[],
  booksOnShelf: number,
  call: Invoke,
  onFileDone?: (done: number, total: number) => void,
): Promise<ImportOutcome> {
  const outcome: ImportOutcome = { books: [], failures: [] };
  onFileDone?.(0, files.length);
  for (const [position, file] of files.entries()) {
    try {
      for (const book of await booksOfFile(file, booksOnShelf + position)) {
        outcome.books.push(await call("add_library_book", { book }));
      }
    } catch (failure) {
      outcome.failures.push(`${file.name}: ${messageOf(failure)}`);
    }
    onFileDone?.(position + 1, files.length);
  }
  return outcome;
}
