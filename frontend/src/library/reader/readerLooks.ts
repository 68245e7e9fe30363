// The reader's typefaces and colour themes.
import type { ReaderFont, ReaderThemeId } from "./readerSettings";

export const readerFonts: Record<ReaderFont, { label: string; family: string }> = {
  serif: { label: "Serif", family: 'Georgia, "Iowan Old Style", "Palatino Linotype", "Book Antiqua", serif' },
  sans: { label: "Sans", family: '"Segoe UI", Inter, system-ui, -apple-system, sans-serif' },
  readable: { label: "Readable", family: 'Verdana, Tahoma, "Trebuchet MS", sans-serif' },
  mono: { label: "Mono", family: '"Cascadia Code", "JetBrains Mono", Consolas, monospace' },
};

export interface ReaderTheme {
  label: string;
  page: string;
  text: string;
  muted: string;
  panel: string;
  border: string;
  accent: string;
  highlight: string;
  speaking: string;
}

export const readerThemes: Record<ReaderThemeId, ReaderTheme> = {
  paper: {
    label: "Paper",
    page: "#faf7f0",
    text: "#22201d",
    muted: "rgba(34,32,29,0.7)",
    panel: "#f2ede2",
    border: "rgba(34,32,29,0.12)",
    accent: "#7a4f26",
    highlight: "rgba(214,178,74,0.38)",
    speaking: "rgba(214,178,74,0.22)",
  },
  sepia: {
    label: "Sepia",
    page: "#f3e5c8",
    text: "#4a3826",
    muted: "rgba(74,56,38,0.85)",
    panel: "#ead8b6",
    border: "rgba(74,56,38,0.14)",
    accent: "#6e4520",
    highlight: "rgba(178,132,58,0.34)",
    speaking: "rgba(178,132,58,0.2)",
  },
  night: {
    label: "Night",
    page: "#191a1c",
    text: "#d9d6cf",
    muted: "rgba(217,214,207,0.7)",
    panel: "#212327",
    border: "rgba(255,255,255,0.1)",
    accent: "#d8b26a",
    highlight: "rgba(216,178,106,0.24)",
    speaking: "rgba(216,178,106,0.14)",
  },
  black: {
    label: "Black",
    page: "#000000",
    text: "#c9c6bf",
    muted: "rgba(201,198,191,0.68)",
    panel: "#0d0e10",
    border: "rgba(255,255,255,0.08)",
    accent: "#c9a962",
    highlight: "rgba(201,169,98,0.22)",
    speaking: "rgba(201,169,98,0.12)",
  },
};
