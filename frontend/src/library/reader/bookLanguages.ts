// The languages an EPUB declares (its package's and its chapter files' own),
// read at import and kept per book id in one local storage record, beside the
// book rather than in it: the stored book has no place for them. The reader
// sets them as `lang` on its page. Book ids come from imported files, so the
// map in memory is a Map and the stored objects are built from entries.
import { readStoredRecord, writeStoredRecord } from "../../webView/storedRecords";

export const BOOK_LANGUAGES_KEY = "ostravell.reader.languages.v1";

export interface BookLanguages {
  /** The book's language tag; empty when the book declares none. */
  language: string;
  /** The language of each chapter (by its order) whose own differs from the book's. */
  chapters: Map<number, string>;
}

const fields = (value: unknown): Record<string, unknown> | null =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

/** A language tag as declared ("ar", "en-GB", "zh-Hant-TW"), trimmed; null for anything else. */
export function languageTag(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const tag = value.trim();
  return /^[A-Za-z]{1,8}(?:-[A-Za-z0-9]{1,8})*$/.test(tag) ? tag : null;
}

export const sameLanguage = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** One book's stored languages; tags of the wrong shape and chapters of no whole order are left out. */
export function readBookLanguages(value: unknown): BookLanguages {
  const record = fields(value) ?? {};
  const chapters = new Map<number, string>();
  for (const [order, tag] of Object.entries(fields(record.chapters) ?? {})) {
    const language = languageTag(tag);
    if (/^\d+$/.test(order) && language !== null) chapters.set(Number(order), language);
  }
  return { language: languageTag(record.language) ?? "", chapters };
}

function loadLanguageMap(): Map<string, BookLanguages> {
  const map = readStoredRecord(BOOK_LANGUAGES_KEY, (value) => {
    const record = fields(value);
    return record ? Object.entries(record) : null;
  });
  return new Map((map ?? []).map(([id, languages]) => [id, readBookLanguages(languages)]));
}

/** The book's languages, null for a book without a record (imported before, or not from an EPUB). */
export function loadBookLanguages(bookId: string): BookLanguages | null {
  return loadLanguageMap().get(bookId) ?? null;
}

/** Writes one book's languages into the whole map, other books kept. */
export function saveBookLanguages(bookId: string, languages: BookLanguages): void {
  const map = loadLanguageMap();
  map.set(bookId, languages);
  writeStoredRecord(
    BOOK_LANGUAGES_KEY,
    Object.fromEntries(
      [...map].map(([id, entry]) => [
        id,
        {
          language: entry.language,
          chapters: Object.fromEntries([...entry.chapters].map(([n, tag]) => [`${n}`, tag])),
        },
      ]),
    ),
  );
}

/** The `lang` of the chapter's container: its own language where it differs from the book's, else none. */
export function chapterLanguage(languages: BookLanguages | null, order: number): string | undefined {
  const own = languages?.chapters.get(order);
  return own !== undefined && !sameLanguage(own, languages?.language ?? "") ? own : undefined;
}
