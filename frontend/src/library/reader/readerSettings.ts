// The reading settings shared by all books, with their ranges.
import { readStoredRecord, writeStoredRecord } from "../../webView/storedRecords";

export const READER_SETTINGS_KEY = "ostravell.reader.settings.v1";

export const readerFontIds = ["serif", "sans", "readable", "mono"] as const;
export const readerThemeIds = ["paper", "sepia", "night", "black"] as const;
export type ReaderFont = (typeof readerFontIds)[number];
export type ReaderThemeId = (typeof readerThemeIds)[number];

export interface ReaderSettings {
  fontSize: number;
  lineHeight: number;
  measure: number;
  font: ReaderFont;
  theme: ReaderThemeId;
  focus: boolean;
}

export const defaultReaderSettings: ReaderSettings = {
  fontSize: 19,
  lineHeight: 1.75,
  measure: 660,
  font: "serif",
  theme: "paper",
  focus: false,
};

export const SETTING_RANGES = {
  fontSize: { min: 15, max: 30, step: 1 },
  lineHeight: { min: 1.35, max: 2.2, step: 0.05 },
  measure: { min: 460, max: 940, step: 20 },
} as const;

const clampedNumber = (value: unknown, fallback: number, range: { min: number; max: number }) => {
  const number = typeof value === "number" && Number.isFinite(value) ? value : fallback;
  return Math.min(range.max, Math.max(range.min, number));
};

const oneOf = <T extends string>(value: unknown, choices: readonly T[], fallback: T): T =>
  typeof value === "string" && (choices as readonly string[]).includes(value) ? (value as T) : fallback;

export function normaliseReaderSettings(value: unknown): ReaderSettings {
  const record =
    typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  const d = defaultReaderSettings;
  return {
    fontSize: clampedNumber(record.fontSize, d.fontSize, SETTING_RANGES.fontSize),
    lineHeight: clampedNumber(record.lineHeight, d.lineHeight, SETTING_RANGES.lineHeight),
    measure: clampedNumber(record.measure, d.measure, SETTING_RANGES.measure),
    font: oneOf(record.font, readerFontIds, d.font),
    theme: oneOf(record.theme, readerThemeIds, d.theme),
    focus: Boolean(record.focus),
  };
}

const isRecord = (value: unknown) =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? value : null;

export function loadReaderSettings(): ReaderSettings {
  return normaliseReaderSettings(readStoredRecord(READER_SETTINGS_KEY, isRecord));
}

export function saveReaderSettings(settings: ReaderSettings): void {
  writeStoredRecord(READER_SETTINGS_KEY, normaliseReaderSettings(settings));
}
