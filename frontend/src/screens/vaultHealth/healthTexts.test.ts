import { describe, expect, it } from "vitest";
import { emptyHealthReport, mergedMessage, mergeQuestion, occurrencesText, showsTidy } from "./healthTexts";

const withOrphan = { ...emptyHealthReport, orphans: [{ id: "1", title: "Alone", aliases: [], updated_at: "" }] };

describe("the tidy panel", () => {
  it.each([
    ["an answered empty report", emptyHealthReport, true, false, false, true],
    ["before any answer", emptyHealthReport, false, false, false, false],
    ["after a failed first load", emptyHealthReport, false, false, true, false],
    ["after a failed refresh of an empty report", emptyHealthReport, true, false, true, false],
    ["while loading", emptyHealthReport, true, true, false, false],
    ["a report listing a note", withOrphan, true, false, false, false],
  ])("%s", (_, report, answered, loading, failed, tidy) => {
    expect(showsTidy(report, answered, loading, failed)).toBe(tidy);
  });
});

describe("texts", () => {
  it.each([
    [
      mergeQuestion(2),
      "Merge 2 notes into the first one? The others move to the trash, so this can be undone from there.",
    ],
    [
      mergeQuestion(1),
      "Merge 1 note into the first one? The others move to the trash, so this can be undone from there.",
    ],
    [mergedMessage(2, "Ideas"), "Merged 2 notes into “Ideas”."],
    [mergedMessage(1, null), "Merged 1 note into the first note."],
    [occurrencesText(1), ""],
    [occurrencesText(3), " · 3×"],
  ])("%s", (text, expected) => {
    expect(text).toBe(expected);
  });
});
