// Books the page once kept in local storage under "library_books" move into
// the database, once per page load; the old list goes when all arrived.
import { libraryClient } from "../../backend/clients/libraryClient";
import type { Invoke } from "../../backend/invoke";
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { newBookId } from "../import/bookRecord";

export const LEGACY_LIBRARY_KEY = "library_books";

export interface MigrationResult {
  moved: number;
  failed: number;
}

type Fields = Record<string, unknown>;
const isObject = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const own = (record: Fields, name: string): unknown =>
  Object.prototype.hasOwnProperty.call(record, name) ? record[name] : undefined;
const text = (value: unknown, fallback: string) => (typeof value === "string" ? value : fallback);

function legacyChapters(value: unknown): LibraryChapter[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry: unknown) => {
    if (!isObject(entry)) return [];
    const content = own(entry, "content");
    if (typeof content !== "string") return [];
    const title = own(entry, "title");
    const order = own(entry, "order");
    return [
      {
        title: typeof title === "string" && title.trim() !== "" ? title : "Chapter",
        content,
        order: typeof order === "number" ? order : 0,
      },
    ];
  });
}

export function legacyBook(entry: unknown, now: Date): LibraryBook | null {
  if (!isObject(entry)) return null;
  const title = own(entry, "title");
  if (typeof title !== "string" || title.trim() === "") return null;
  const id = own(entry, "id");
  return {
    id: typeof id === "string" && id.trim() !== "" ? id : newBookId(now.getTime()),
    title,
    author: text(own(entry, "author"), "Unknown author"),
    file_type: text(own(entry, "file_type"), "txt"),
    color: text(own(entry, "color"), ""),
    chapters: legacyChapters(own(entry, "chapters")),
    created_at: text(own(entry, "created_at"), now.toISOString()),
  };
}

function readStored(storage: Storage): string | null {
  try {
    return storage.getItem(LEGACY_LIBRARY_KEY);
  } catch {
    return null;
  }
}

function forget(storage: Storage): void {
  try {
    storage.removeItem(LEGACY_LIBRARY_KEY);
  } catch {
    // The old list stays; the next page load tries again and the back-end replaces by id.
  }
}

export async function moveLegacyBooks(storage: Storage, now = new Date(), call?: Invoke): Promise<MigrationResult> {
  const stored = readStored(storage);
  if (stored === null) return { moved: 0, failed: 0 };
  let parsed: unknown;
  try {
    parsed = JSON.parse(stored);
  } catch {
    forget(storage);
    return { moved: 0, failed: 0 };
  }
  if (!Array.isArray(parsed)) return { moved: 0, failed: 0 };
  const books = parsed
    .map((entry: unknown) => legacyBook(entry, now))
    .filter((book): book is LibraryBook => book !== null);
  let moved = 0;
  let failed = 0;
  for (const book of books) {
    try {
      await libraryClient(call).add(book);
      moved += 1;
    } catch {
      failed += 1;
    }
  }
  if (failed === 0 && books.length > 0) forget(storage);
  return { moved, failed };
}

let migration: Promise<MigrationResult> | null = null;

function pageStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** The page's one migration: the first call starts it, every later call gets the same result. */
export function migrateLegacyLibrary(call?: Invoke): Promise<MigrationResult> {
  const storage = pageStorage();
  migration ??= storage ? moveLegacyBooks(storage, undefined, call) : Promise.resolve({ moved: 0, failed: 0 });
  return migration;
}

/** For tests: forgets that the page moved its old books. */
export function resetLegacyMigration(): void {
  migration = null;
}
