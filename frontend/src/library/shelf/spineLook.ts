// How a book stands on the shelf: its spine's size from its length, its
// cloth colour and bands from its id, and the labels printed on it.
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { shortenAtWord, WORDS_PER_PAGE, wordCount } from "../text";

export interface Cloth {
  name: string;
  cloth: string;
  clothDark: string;
  clothLight: string;
  foil: string;
  foilDim: string;
}

const cloth = (name: string, c: string, dark: string, light: string, foil: string, foilDim: string): Cloth => ({
  name,
  cloth: c,
  clothDark: dark,
  clothLight: light,
  foil,
  foilDim,
});

export const clothPalette: readonly Cloth[] = [
  cloth("oxblood", "#5c1f24", "#3b1216", "#7d3036", "#f0dcb0", "#cbb081"),
  cloth("navy", "#1f2f4d", "#131f36", "#31466c", "#ecdcb6", "#c3b189"),
  cloth("forest", "#24392c", "#15241b", "#35523f", "#eddfb5", "#c4b183"),
  cloth("mustard", "#7d601d", "#553f10", "#9c7a29", "#f7ead0", "#d3bd8f"),
  cloth("teal", "#1c4448", "#102b2e", "#2a5f64", "#e9dbb4", "#bfae83"),
  cloth("plum", "#3d2141", "#27142a", "#553060", "#eedcb8", "#c6b08a"),
  cloth("chestnut", "#54341f", "#362013", "#70482c", "#f2dfb4", "#cbb083"),
  cloth("slate", "#2c3540", "#1b222a", "#414d5b", "#e8ddc2", "#bdb194"),
  cloth("burgundy", "#4a1b33", "#2d1020", "#682b47", "#f1dcb2", "#c8ae84"),
  cloth("olive", "#3f4023", "#282913", "#575834", "#efe0b6", "#c5b287"),
];

const COVER_CLOTHS = new Map<string, string>([
  ["from-amber-700 to-amber-900", "chestnut"],
  ["from-emerald-700 to-emerald-900", "forest"],
  ["from-blue-700 to-blue-900", "navy"],
  ["from-purple-700 to-purple-900", "plum"],
  ["from-red-700 to-red-900", "oxblood"],
  ["from-teal-700 to-teal-900", "teal"],
  ["from-pink-700 to-pink-900", "burgundy"],
  ["from-indigo-700 to-indigo-900", "slate"],
]);

export function estimatePages(chapters: readonly LibraryChapter[]): number {
  const pages = chapters.reduce(
    (sum, chapter) => sum + Math.max(1, Math.ceil(wordCount(chapter.content) / WORDS_PER_PAGE)),
    0,
  );
  return Math.max(1, pages);
}

export function spineWidth(pages: number): number {
  return Math.min(62, Math.max(34, 34 + Math.round(Math.sqrt(pages) * 1.7)));
}

/** FNV-1a over the UTF-16 code units, read as a signed 32-bit number, made positive. */
export function spineHash(text: string): number {
  let state = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    state ^= text.charCodeAt(i);
    state = Math.imul(state, 16777619) >>> 0;
  }
  return text === "" ? 2166136261 : Math.abs(state | 0);
}

const identity = (book: Pick<LibraryBook, "id" | "title">) => book.id || book.title;

export function spineHeight(book: Pick<LibraryBook, "id" | "title">): number {
  return 148 + (spineHash(identity(book)) % 4) * 16;
}

export function clothFor(book: Pick<LibraryBook, "id" | "title" | "color">): Cloth {
  const named = COVER_CLOTHS.get((book.color ?? "").trim());
  const byName = named ? clothPalette.find((entry) => entry.name === named) : undefined;
  return byName ?? clothPalette[spineHash(identity(book) || "0") % clothPalette.length] ?? clothPalette[0]!;
}

const BAND_TOPS: readonly (readonly number[])[] = [
  [0.07, 0.93],
  [0.07, 0.115, 0.93],
  [0.07, 0.115, 0.885, 0.93],
];

/** The bands' top edges as shares of the spine's height. */
export function spineBands(book: Pick<LibraryBook, "id">): readonly number[] {
  return BAND_TOPS[spineHash(`${book.id}:bands`) % 3] ?? BAND_TOPS[0]!;
}

export function formatLabel(fileType: string): string {
  const label = fileType.trim().toUpperCase();
  if (label === "AZW") return "KINDLE";
  return label === "" ? "BOOK" : label;
}

export interface SpineLabels {
  title: string;
  author: string;
  format: string;
}

export function spineLabels(book: LibraryBook, height: number): SpineLabels {
  return {
    title: shortenAtWord(book.title, Math.max(16, Math.floor(height / 7))),
    author: shortenAtWord(book.author, Math.max(10, Math.floor(height / 11))),
    format: formatLabel(book.file_type),
  };
}
