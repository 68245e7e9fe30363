// One picked file to a book: the reader is chosen by the file name's
// extension. Book bundles (".json") go to `parseBookBundle` instead.
import { readEpubBook } from "./epubBook";
import { readPdfBook } from "./pdfBook";
import { readTextBook } from "./textBook";
import { fileExtension, type ImportedBook, type ReadProgress } from "./bookRecord";

/** Larger files are refused before they are read: they would hold the page for long. */
export const MAX_BOOK_FILE_BYTES = 100 * 1024 * 1024;

const AMAZON = (label: string) =>
  `${label} is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.`;

export function unsupportedFormatMessage(extension: string): string {
  if (extension === "mobi" || extension === "azw" || extension === "azw3") return AMAZON(extension.toUpperCase());
  if (extension === "djvu") return "DjVu files are images, not text. Convert the book to PDF or EPUB first.";
  return `Ostravell cannot read .${extension || "unknown"} files. Supported formats are EPUB, PDF, TXT, Markdown and book JSON bundles.`;
}

/** Refuses a file too large to import, before it is read. */
export function checkBookFileSize(file: Pick<File, "name" | "size">): void {
  if (file.size > MAX_BOOK_FILE_BYTES) {
    throw new Error(`${file.name} is larger than 100 MB, too large to import as a book.`);
  }
}

/** `onPart` hears the chapter files (EPUB) or pages (PDF) read so far, of all of them. */
export async function importBookFile(file: File, onPart?: ReadProgress): Promise<ImportedBook> {
  const extension = fileExtension(file.name);
  const reader =
    extension === "epub" || extension === "ibooks"
      ? "epub"
      : extension === "pdf"
        ? "pdf"
        : ["txt", "text", "md", "markdown"].includes(extension)
          ? "text"
          : null;
  if (reader === null) throw new Error(unsupportedFormatMessage(extension));
  checkBookFileSize(file);
  if (reader === "text") return readTextBook(await file.text(), file.name);
  const bytes = new Uint8Array(await file.arrayBuffer());
  return reader === "epub" ? readEpubBook(bytes, file.name, onPart) : readPdfBook(bytes, file.name, undefined, onPart);
}
