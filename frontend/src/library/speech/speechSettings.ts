// The chosen voice and speed, kept in local storage.
import { readStoredRecord, writeStoredRecord } from "../../webView/storedRecords";

export const SPEECH_SETTINGS_KEY = "ostravell.reader.speech.v1";
export const RATE_RANGE = { min: 0.6, max: 1.8, step: 0.05 } as const;

export interface SpeechSettings {
  piperVoiceId: string;
  rate: number;
}

export const clampRate = (rate: number) => Math.min(RATE_RANGE.max, Math.max(RATE_RANGE.min, rate));

/** Keys of older versions ("engine", "voiceURI", "narratorVoiceId") are ignored. */
export function normaliseSpeechSettings(value: unknown): SpeechSettings {
  const record =
    typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  const rate = typeof record.rate === "number" && Number.isFinite(record.rate) ? record.rate : 1;
  return { piperVoiceId: typeof record.piperVoiceId === "string" ? record.piperVoiceId : "", rate: clampRate(rate) };
}

const isRecord = (value: unknown) =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? value : null;

export function loadSpeechSettings(): SpeechSettings {
  return normaliseSpeechSettings(readStoredRecord(SPEECH_SETTINGS_KEY, isRecord));
}

export function saveSpeechSettings(settings: SpeechSettings): void {
  writeStoredRecord(SPEECH_SETTINGS_KEY, { piperVoiceId: settings.piperVoiceId, rate: clampRate(settings.rate) });
}
