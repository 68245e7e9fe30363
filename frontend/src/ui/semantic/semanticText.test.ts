import { describe, expect, it } from "vitest";
import {
  indexStatusText,
  percentText,
  reindexProgress,
  reindexSummary,
  relativeAge,
  semanticQueryText,
} from "./semanticText";

const NOW = Date.parse("2026-06-01T12:00:00Z");
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

describe("semantic texts", () => {
  const running = (done: number, total: number | null, chunks: number) =>
    ({ job: "reindex_semantic", step: "embedding", done, total, chunks }) as const;
  it.each([
    [running(0, 12, 0), { done: 0, total: 12, text: "Embedding 0 of 12 notes · 0 passages" }],
    [running(3, 12, 57), { done: 3, total: 12, text: "Embedding 3 of 12 notes · 57 passages" }],
    [running(1, 1, 1), { done: 1, total: 1, text: "Embedding 1 of 1 note · 1 passage" }],
    [running(0, 0, 0), { done: 0, total: 0, text: "Every note is up to date" }],
    [running(0, null, 0), null],
    [null, null],
  ])("reindex progress %#", (progress, shown) => {
    expect(reindexProgress(progress)).toEqual(shown);
  });

  it.each([
    [1.7, "100%"],
    [-0.2, "0%"],
    [0.456, "46%"],
    [null, "0%"],
    [Number.NaN, "0%"],
  ])("percent of %s", (score, text) => {
    expect(percentText(score)).toBe(text);
  });

  it.each([
    [10, "just now"],
    [60, "1 minute ago"],
    [30 * 60, "30 minutes ago"],
    [3 * 3600, "3 hours ago"],
    [86400, "1 day ago"],
    [40 * 86400, "1 month ago"],
    [400 * 86400, "1 year ago"],
  ])("age of %s seconds", (seconds, text) => {
    expect(relativeAge(ago(seconds), NOW)).toBe(text);
  });

  it("an unreadable time has no age", () => {
    expect(relativeAge("yesterday-ish", NOW)).toBe("");
  });

  it("status lines", () => {
    expect(indexStatusText(null, NOW)).toBe("Checking the index…");
    expect(indexStatusText({ model: "m", documents: 0, chunks: 0, updated_at: "" }, NOW)).toBe(
      "Not built yet — build it to search by meaning.",
    );
    expect(indexStatusText({ model: "m", documents: 12, chunks: 57, updated_at: ago(5) }, NOW)).toBe(
      "12 notes · 57 passages · built just now",
    );
    expect(indexStatusText({ model: "m", documents: 1, chunks: 1, updated_at: "" }, NOW)).toBe("1 note · 1 passage");
    // Part way through a build the counts and the age are of a half-built index.
    expect(indexStatusText({ model: "m", documents: 10, chunks: 10, updated_at: ago(1) }, NOW, true)).toBe(
      "Building the index…",
    );
  });

  it.each([
    [
      { documents: 0, chunks: 0, unchanged: 5, skipped: 1, removed: 2, failures: [] },
      "Indexed 0 notes · 0 passages · 5 already up to date · 1 empty or skipped · 2 deleted notes dropped.",
    ],
    [
      { documents: 0, chunks: 0, unchanged: 0, skipped: 0, removed: 0, failures: ["Server down.", "x"] },
      "Nothing was indexed. Server down.",
    ],
    [
      { documents: 1, chunks: 3, unchanged: 0, skipped: 0, removed: 1, failures: ["x"] },
      "Indexed 1 note · 3 passages · 1 deleted note dropped · 1 failure.",
    ],
  ])("build report %#", (report, text) => {
    expect(reindexSummary(report)).toBe(text);
  });

  it.each([
    ['tag:work -draft "quarterly plan"', "quarterly plan"],
    ['IN:"Work" prop:a=b  sort:title  pricing', "sort:title pricing"],
    ["   ", ""],
  ])("meaning query of %j", (query, sent) => {
    expect(semanticQueryText(query)).toBe(sent);
  });
});
