// Where each book was left and its bookmarks, kept per book id in one local
// storage record. Book ids come from imported files, so the map in memory is
// a Map and the stored object is built from entries, never by assignment.
import { readStoredRecord, writeStoredRecord } from "../../webView/storedRecords";

export const READER_STATE_KEY = "ostravell.reader.state.v1";

export interface Bookmark {
  id: string;
  chapterIndex: number;
  ratio: number;
  label: string;
  createdAt: string;
}

export interface BookReadingState {
  chapterIndex: number;
  ratio: number;
  bookmarks: Bookmark[];
  updatedAt: string;
}

export const freshReadingState = (): BookReadingState => ({ chapterIndex: 0, ratio: 0, bookmarks: [], updatedAt: "" });

export function newBookmarkId(now = Date.now()): string {
  return `mark_${now}_${Math.random().toString(36).slice(2, 7)}`;
}

const finite = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
export const readIndex = (value: unknown) => Math.max(0, Math.floor(finite(value) ?? 0));
export const readRatio = (value: unknown) => Math.min(1, Math.max(0, finite(value) ?? 0));
const fields = (value: unknown): Record<string, unknown> | null =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

function readBookmark(value: unknown, now: Date): Bookmark | null {
  const record = fields(value);
  if (!record || typeof record.label !== "string") return null;
  return {
    id: typeof record.id === "string" && record.id !== "" ? record.id : newBookmarkId(now.getTime()),
    chapterIndex: readIndex(record.chapterIndex),
    ratio: readRatio(record.ratio),
    label: record.label,
    createdAt: typeof record.createdAt === "string" ? record.createdAt : now.toISOString(),
  };
}

export function readBookState(value: unknown, now = new Date()): BookReadingState {
  const record = fields(value) ?? {};
  const bookmarks = Array.isArray(record.bookmarks) ? record.bookmarks : [];
  return {
    chapterIndex: readIndex(record.chapterIndex),
    ratio: readRatio(record.ratio),
    bookmarks: bookmarks
      .map((entry: unknown) => readBookmark(entry, now))
      .filter((mark): mark is Bookmark => mark !== null),
    updatedAt: typeof record.updatedAt === "string" ? record.updatedAt : "",
  };
}

/** Every book's stored state, by book id. */
export function readStateMap(value: unknown, now = new Date()): Map<string, BookReadingState> {
  const record = fields(value);
  const map = new Map<string, BookReadingState>();
  if (record) for (const [id, state] of Object.entries(record)) map.set(id, readBookState(state, now));
  return map;
}

function loadStateMap(): Map<string, BookReadingState> {
  return readStoredRecord(READER_STATE_KEY, (value) => (fields(value) ? readStateMap(value) : null)) ?? new Map();
}

export function loadBookState(bookId: string): BookReadingState {
  return loadStateMap().get(bookId) ?? freshReadingState();
}

/** Writes one book's state back into the whole map, other books kept. */
export function saveBookState(bookId: string, state: Omit<BookReadingState, "updatedAt">, now = new Date()): void {
  const map = loadStateMap();
  map.set(bookId, {
    chapterIndex: state.chapterIndex,
    ratio: state.ratio,
    bookmarks: state.bookmarks,
    updatedAt: now.toISOString(),
  });
  writeStoredRecord(READER_STATE_KEY, Object.fromEntries(map));
}
