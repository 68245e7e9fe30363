// Ranking of the command palette: a fuzzy match of the typed text against an
// entry's label, plus a boost for entries used in the last days.

export const EXACT_MATCH = 1000;
export const PREFIX_BASE = 900;
export const RECENCY_WINDOW_MS = 604_800_000;
export const MOST_RECENCY_BOOST = 60;
/** How far past the scan start a match that is not at a word start is still looked for. */
const WORD_START_SEARCH_LIMIT = 40;

export interface Rankable {
  id: string;
  label: string;
  keywords?: readonly string[];
}

/** Last use of an entry (milliseconds since the epoch) by entry id. */
export type UsageRecord = ReadonlyMap<string, number>;

/** Lower case without accents, so "Café" is found by "cafe". */
export function normalizeForMatch(text: string | null | undefined): string {
  return (text ?? "")
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();
}

const WORD_SEPARATORS = new Set(["-", "_", "/", ".", ":", "(", "[", "{", "'", '"', "|"]);

function isWordStart(chars: readonly string[], position: number): boolean {
  if (position === 0) return true;
  const before = chars[position - 1] ?? "";
  return /\s/u.test(before) || WORD_SEPARATORS.has(before);
}

/** How well the query's characters occur in order in the text (both normalised); -1 when they do not all occur. */
export function subsequenceScore(query: string, text: string): number {
  const chars = Array.from(text);
  let score = 0;
  let scanStart = 0;
  let previous = -1;
  let previousAtWordStart = false;
  for (const wanted of query) {
    let match = -1;
    let atWordStart = false;
    for (let position = scanStart; position < chars.length; position += 1) {
      if (chars[position] !== wanted) continue;
      if (match < 0) match = position;
      if (isWordStart(chars, position)) {
        match = position;
        atWordStart = true;
        break;
      }
      if (position - scanStart > WORD_START_SEARCH_LIMIT) break;
    }
    if (match < 0) return -1;
    score += 10;
    if (atWordStart) score += previousAtWordStart ? 21 : 15;
    if (match === previous + 1) score += 8;
    score -= Math.min(match - scanStart, 8);
    previous = match;
    previousAtWordStart = atWordStart;
    scanStart = match + 1;
  }
  return score - Math.floor(chars.length / 25);
}

/** The best score of the query against the label and the keywords: 0 for an empty query, -1 for no match. */
export function matchScore(query: string, label: string, keywords: readonly string[] = []): number {
  const wanted = normalizeForMatch(query).trim();
  if (wanted === "") return 0;
  let best = -1;
  for (const candidate of [label, ...keywords]) {
    const text = normalizeForMatch(candidate);
    if (text === "") continue;
    let score: number;
    if (text === wanted) score = EXACT_MATCH;
    else if (text.startsWith(wanted)) score = PREFIX_BASE - (Array.from(text).length - Array.from(wanted).length);
    else score = subsequenceScore(wanted, text);
    best = Math.max(best, score);
  }
  return best;
}

/** 0 to 60: more the more recently the entry was used, nothing after seven days. */
export function recencyBoost(lastUse: number | undefined, now: number): number {
  if (lastUse === undefined) return 0;
  const age = now - lastUse;
  if (!Number.isFinite(age) || age < 0 || age > RECENCY_WINDOW_MS) return 0;
  return Math.round(MOST_RECENCY_BOOST * (1 - age / RECENCY_WINDOW_MS));
}

/**
 * The entries to show, best first; equal scores keep the given order. With a
 * query only entries scoring above 0 (match plus boost) stay; without one,
 * every entry, the recently used first.
 */
export function rankPaletteItems<T extends Rankable>(
  query: string,
  items: readonly T[],
  usage: UsageRecord,
  now: number,
): T[] {
  const blank = normalizeForMatch(query).trim() === "";
  const scored = items.map((item, order) => {
    const boost = recencyBoost(usage.get(item.id), now);
    return { item, order, score: blank ? boost : matchScore(query, item.label, item.keywords) + boost };
  });
  return scored
    .filter((entry) => blank || entry.score > 0)
    .sort((a, b) => b.score - a.score || a.order - b.order)
    .map((entry) => entry.item);
}

/** One element drawn from the platform's random source, or null for an empty list. */
export function pickRandom<T>(list: readonly T[], random: () => number = Math.random): T | null {
  if (list.length === 0) return null;
  const drawn = random();
  const clamped = Number.isFinite(drawn) ? Math.min(Math.max(drawn, 0), 0.999999) : 0;
  return list[Math.floor(clamped * list.length)] ?? null;
}
