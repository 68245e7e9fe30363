// The palette's memory of what was used when, kept in the web view's local
// storage so the ranking learns across restarts. Storage that cannot be read
// or written leaves the ranking without history; nothing here throws.
import type { UsageRecord } from "./paletteScoring";

export const USAGE_KEY = "ostravell:command-usage";
/** Where a stored record that could not be read is kept before a write replaces it. */
export const UNREADABLE_USAGE_KEY = "ostravell:command-usage-unreadable";
export const USAGE_ENTRIES_KEPT = 40;

export function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The stored record; entries whose time is not a finite number are dropped. */
export function readUsage(storage: Storage | null): Map<string, number> {
  const record = new Map<string, number>();
  if (!storage) return record;
  let text: string | null;
  try {
    text = storage.getItem(USAGE_KEY);
  } catch {
    return record;
  }
  if (text === null) return record;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    parsed = null;
  }
  if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) {
    try {
      storage.setItem(UNREADABLE_USAGE_KEY, text);
    } catch {
      // Only a copy for the person's sake; the ranking works without it.
    }
    return record;
  }
  for (const [id, time] of Object.entries(parsed)) {
    if (typeof time === "number" && Number.isFinite(time)) record.set(id, time);
  }
  return record;
}

export function writeUsage(storage: Storage | null, record: UsageRecord): void {
  if (!storage) return;
  try {
    storage.setItem(USAGE_KEY, JSON.stringify(Object.fromEntries(record)));
  } catch {
    // A full or refused storage only costs the ranking its history.
  }
}

/** The record with the entry used now; past 40 entries only the 40 latest stay. */
export function recordUsage(record: UsageRecord, id: string, now: number): Map<string, number> {
  const next = new Map(record);
  next.set(id, now);
  if (next.size <= USAGE_ENTRIES_KEPT) return next;
  return new Map([...next].sort((a, b) => b[1] - a[1]).slice(0, USAGE_ENTRIES_KEPT));
}
