// The texts of the semantic index and of search by meaning: counts, scores,
// ages, the index status line and the report of a build.
import { countText, type Progress } from "../progress/progressText";
import type { JobProgress, ReindexReport, SemanticIndexStatus } from "../../backend/records";

export function pluralText(n: number, word: string, plural = `${word}s`): string {
  return `${n} ${n === 1 ? word : plural}`;
}

/** A similarity as a whole percentage, clamped to 0..100. */
export function percentText(score: number | null | undefined): string {
  if (typeof score !== "number" || !Number.isFinite(score)) return "0%";
  return `${Math.round(Math.min(1, Math.max(0, score)) * 100)}%`;
}

/** "just now", "5 minutes ago", ... "2 years ago"; each step rounds the one before. */
export function relativeAge(time: string, now: number): string {
  const at = Date.parse(time);
  if (Number.isNaN(at)) return "";
  const s = Math.round((now - at) / 1000);
  if (s < 45) return "just now";
  const m = Math.round(s / 60);
  if (m < 60) return `${pluralText(m, "minute")} ago`;
  const h = Math.round(m / 60);
  if (h < 24) return `${pluralText(h, "hour")} ago`;
  const d = Math.round(h / 24);
  if (d < 30) return `${pluralText(d, "day")} ago`;
  const mo = Math.round(d / 30);
  if (mo < 12) return `${pluralText(mo, "month")} ago`;
  return `${pluralText(Math.round(mo / 12), "year")} ago`;
}

export const isIndexEmpty = (status: SemanticIndexStatus | null) => status === null || status.chunks === 0;

/** The index's status line; while a reindex runs it says so, as the counts and age are of a half-built index. */
export function indexStatusText(status: SemanticIndexStatus | null, now: number, building = false): string {
  if (building) return "Building the index…";
  if (status === null) return "Checking the index…";
  if (status.chunks === 0) return "Not built yet — build it to search by meaning.";
  const parts = [pluralText(status.documents, "note"), pluralText(status.chunks, "passage", "passages")];
  const age = status.updated_at ? relativeAge(status.updated_at, now) : "";
  if (age) parts.push(`built ${age}`);
  return parts.join(" · ");
}

export function reindexSummary(report: ReindexReport): string {
  if (report.documents === 0 && report.unchanged === 0 && report.failures.length > 0) {
    return `Nothing was indexed. ${report.failures[0]}`;
  }
  const parts = [`Indexed ${pluralText(report.documents, "note")}`, pluralText(report.chunks, "passage", "passages")];
  if (report.unchanged > 0) parts.push(`${report.unchanged} already up to date`);
  if (report.skipped > 0) parts.push(`${report.skipped} empty or skipped`);
  if (report.removed > 0) parts.push(`${pluralText(report.removed, "deleted note")} dropped`);
  if (report.failures.length > 0) parts.push(pluralText(report.failures.length, "failure"));
  return `${parts.join(" · ")}.`;
}

const NOT_SENT = /^(tag|is|in|prop):/i;

/** What a meaning search sends: the query's words without operators and excluded words, quotes taken off. */
export function semanticQueryText(query: string): string {
  return query
    .replace(/"([^"]*)"/g, "$1")
    .split(/\s+/u)
    .filter((piece) => piece && !piece.startsWith("-") && !NOT_SENT.test(piece))
    .join(" ")
    .trim();
}

/** A running build: "Embedding 3 of 12 notes · 57 passages"; null before the notes to embed are known. */
export function reindexProgress(progress: JobProgress | null): Progress | null {
  if (!progress || progress.total === null) return null;
  const text =
    progress.total === 0
      ? "Every note is up to date"
      : `Embedding ${countText(progress.done, progress.total, "note")} · ${pluralText(progress.chunks ?? 0, "passage")}`;
  return { done: progress.done, total: progress.total, text };
}
