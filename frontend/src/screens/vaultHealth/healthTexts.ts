// The vault-health screen's texts and the one rule of its tidy panel.
import type { VaultHealthReport } from "../../backend/records";
import { counted } from "../../ui/counted";

export const emptyHealthReport: VaultHealthReport = {
  stats: { notes: 0, words: 0, links: 0, broken_links: 0, orphans: 0, empty: 0, duplicates: 0, tags: 0 },
  broken: [],
  orphans: [],
  empty: [],
  duplicates: [],
};

/**
 * Whether the screen may say the vault is tidy: only about a report the
 * back-end answered, and not while the last load failed (the report shown
 * then is the previous one, or none at all).
 */
export function showsTidy(report: VaultHealthReport, answered: boolean, loading: boolean, failed: boolean): boolean {
  const nothingListed =
    report.broken.length + report.orphans.length + report.empty.length + report.duplicates.length === 0;
  return answered && !loading && !failed && nothingListed;
}

export function mergeQuestion(others: number): string {
  return `Merge ${counted(others, "note")} into the first one? The others move to the trash, so this can be undone from there.`;
}

export function mergedMessage(others: number, title: string | null): string {
  return `Merged ${counted(others, "note")} into ${title === null ? "the first note" : `“${title}”`}.`;
}

export function occurrencesText(occurrences: number): string {
  return occurrences > 1 ? ` · ${occurrences}×` : "";
}

export function countText(value: number): string {
  return value.toLocaleString();
}
