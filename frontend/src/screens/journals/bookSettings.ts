// The book details and formatting settings of the book creator, with their
// defaults and the choices the settings offer. Only the title is stored (as
// the note's title); the rest lives while the screen is shown.

export interface BookMargins {
  top: number;
  bottom: number;
  inside: number;
  outside: number;
}

export type Alignment = "left" | "center" | "justify";

export interface BookSettings {
  title: string;
  author: string;
  subtitle: string;
  genre: string;
  description: string;
  dedication: string;
  epigraph: string;
  fontFamily: string;
  fontSize: number;
  lineHeight: number;
  pageSize: string;
  margins: BookMargins;
  alignment: Alignment;
  firstChapter: boolean;
  dropCaps: boolean;
  pageNumbers: boolean;
  chapterNumbers: boolean;
  partTitles: boolean;
}

export const DEFAULT_BOOK_SETTINGS: BookSettings = {
  title: "",
  author: "",
  subtitle: "",
  genre: "",
  description: "",
  dedication: "",
  epigraph: "",
  fontFamily: "Georgia",
  fontSize: 12,
  lineHeight: 1.5,
  pageSize: "5.5x8.5",
  margins: { top: 1, bottom: 1, inside: 0.75, outside: 0.75 },
  alignment: "left",
  firstChapter: false,
  dropCaps: false,
  pageNumbers: true,
  chapterNumbers: true,
  partTitles: true,
};

export const GENRES: readonly string[] = [
  "Literary Fiction",
  "Thriller/Mystery",
  "Science Fiction",
  "Fantasy",
  "Romance",
  "Horror",
  "Historical Fiction",
  "Dystopian",
  "Memoir",
  "Young Adult",
  "Children's",
  "Non-Fiction",
  "Self-Help",
  "Business",
];

export const FONT_FAMILIES: readonly { value: string; label: string }[] = [
  { value: "Georgia", label: "Georgia (Classic Serif)" },
  { value: "Merriweather", label: "Merriweather (Modern Serif)" },
  { value: "Libre Baskerville", label: "Libre Baskerville" },
  { value: "Lora", label: "Lora" },
  { value: "Crimson Text", label: "Crimson Text" },
  { value: "Arial", label: "Arial (Sans-Serif)" },
];

export const FONT_SIZES: readonly number[] = [10, 11, 12, 13, 14];

export const ALIGNMENTS: readonly Alignment[] = ["left", "center", "justify"];

/** Page sizes: the Formatting view's label and the settings dialog's shorter one (inches). */
export const PAGE_SIZES: readonly { value: string; label: string; short: string }[] = [
  { value: "5x8", label: '5" x 8" (Pocket)', short: '5" x 8"' },
  { value: "5.5x8.5", label: '5.5" x 8.5" (Trade Paperback)', short: '5.5" x 8.5"' },
  { value: "6x9", label: '6" x 9" (Digest/Novel)', short: '6" x 9"' },
  { value: "7x10", label: '7" x 10" (Large Paperback)', short: '7" x 10"' },
  { value: "8.5x11", label: '8.5" x 11" (Letter)', short: '8.5" x 11"' },
];

export type BookOption = "firstChapter" | "dropCaps" | "pageNumbers" | "chapterNumbers" | "partTitles";

export const BOOK_OPTIONS: readonly { key: BookOption; label: string }[] = [
  { key: "firstChapter", label: "Start first chapter on right page" },
  { key: "dropCaps", label: "Drop caps on chapter openings" },
  { key: "pageNumbers", label: "Show page numbers" },
  { key: "chapterNumbers", label: "Show chapter numbers" },
  { key: "partTitles", label: "Part titles on separate pages" },
];
