// Book bundles: JSON files carrying one or more finished books, checked and
// normalised field by field. Values from the file are read as own fields of
// parsed objects only; nothing from it becomes a key of a plain object.
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { DEFAULT_COVER, newBookId } from "./bookRecord";

export const MAX_BUNDLE_CHAPTERS = 2000;

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function field(record: Fields, name: string): unknown {
  return Object.prototype.hasOwnProperty.call(record, name) ? record[name] : undefined;
}

function cleaned(value: unknown): string {
  return typeof value === "string" ? value.replace(/\u0000/g, "").trim() : "";
}

function bundleEntries(parsed: unknown): unknown[] {
  if (Array.isArray(parsed)) return parsed;
  if (!isObject(parsed)) return [];
  const books = field(parsed, "books");
  if (!Array.isArray(books)) return [parsed];
  for (const entry of books) {
    if (isObject(entry) && !Array.isArray(field(entry, "chapters"))) {
      const file = field(entry, "file");
      throw new Error(
        typeof file === "string"
          ? `“${file}” is a manifest entry, not a book — import the book's own .json file`
          : "a manifest entry has no chapters to import",
      );
    }
  }
  return books;
}

function bundleChapters(value: unknown): LibraryChapter[] {
  if (!Array.isArray(value)) return [];
  const chapters: LibraryChapter[] = [];
  for (let position = 0; position < value.length && chapters.length < MAX_BUNDLE_CHAPTERS; position += 1) {
    const entry: unknown = value[position];
    if (!isObject(entry)) continue;
    const content = field(entry, "content");
    if (typeof content !== "string" || content.trim() === "") continue;
    const order = field(entry, "order");
    chapters.push({
      title: cleaned(field(entry, "title")) || `Chapter ${position + 1}`,
      content,
      order: typeof order === "number" && Number.isFinite(order) ? order : position,
    });
  }
  // A stable sort: chapters of equal order keep their file order.
  return chapters.sort((a, b) => a.order - b.order);
}

function createdAt(value: unknown, now: Date): string {
  const text = cleaned(value);
  const time = text === "" ? NaN : Date.parse(text);
  return Number.isNaN(time) ? now.toISOString() : new Date(time).toISOString();
}

function bundleBook(entry: unknown, colour: string, now: Date): LibraryBook {
  if (!isObject(entry)) throw new Error("expected a book object with a title and chapters");
  const title = cleaned(field(entry, "title"));
  if (title === "") throw new Error("the book has no title");
  const chapters = bundleChapters(field(entry, "chapters"));
  if (chapters.length === 0) throw new Error("the book has no readable chapters");
  return {
    id: cleaned(field(entry, "id")) || newBookId(now.getTime()),
    title,
    author: cleaned(field(entry, "author")) || "Unknown Author",
    file_type: cleaned(field(entry, "file_type")).toLowerCase() || "json",
    color: cleaned(field(entry, "color")) || colour,
    chapters,
    created_at: createdAt(field(entry, "created_at"), now),
  };
}

export function parseBookBundle(text: string, colour: string = DEFAULT_COVER, now = new Date()): LibraryBook[] {
  if (text.trim() === "") throw new Error("the file is empty");
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new Error("not valid JSON");
  }
  const entries = bundleEntries(parsed);
  if (entries.length === 0) throw new Error("no books found in the file");
  return entries.map((entry) => bundleBook(entry, colour, now));
}
