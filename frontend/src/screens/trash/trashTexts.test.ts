import { describe, expect, it } from "vitest";
import { deleteForeverQuestion, emptyTrashQuestion, purgedMessage, retentionDays, trashAgeText } from "./trashTexts";

const NOW = Date.parse("2025-06-10T12:00:00Z");
const ago = (ms: number) => new Date(NOW - ms).toISOString();
const S = 1000;
const MIN = 60 * S;
const H = 60 * MIN;

describe("trashAgeText", () => {
  it.each([
    ["no time", null, "In the trash"],
    ["an unreadable time", "yesterday-ish", "In the trash"],
    ["30 seconds", ago(30 * S), "Deleted just now"],
    ["59 seconds", ago(59 * S), "Deleted just now"],
    ["61 seconds", ago(61 * S), "Deleted 1 min ago"],
    ["90 seconds rounds to 2 min", ago(90 * S), "Deleted 2 min ago"],
    ["59 min 20 s", ago(59 * MIN + 20 * S), "Deleted 59 min ago"],
    ["59 min 40 s rounds to 60 min, so 1 h", ago(59 * MIN + 40 * S), "Deleted 1 h ago"],
    ["23 h 20 min", ago(23 * H + 20 * MIN), "Deleted 23 h ago"],
    ["a time just ahead of the clock", ago(-10 * S), "Deleted just now"],
  ])("%s", (_, deletedAt, text) => {
    expect(trashAgeText(deletedAt, NOW)).toBe(text);
  });

  it("from 23 h 40 min on (24 h rounded) it shows the local date", () => {
    const at = ago(23 * H + 40 * MIN);
    expect(trashAgeText(at, NOW)).toBe(`Deleted ${new Date(at).toLocaleDateString()}`);
    const week = ago(7 * 24 * H);
    expect(trashAgeText(week, NOW)).toBe(`Deleted ${new Date(week).toLocaleDateString()}`);
  });
});

describe("the retention field", () => {
  it.each([
    ["30", 30],
    ["2.7", 2],
    ["1", 1],
    ["5000", 5000],
    ["0.5", null],
    ["0", null],
    ["", null],
    ["-3", null],
    ["abc", null],
    ["Infinity", null],
  ])("%j gives %j", (field, days) => {
    expect(retentionDays(field)).toBe(days);
  });
});

describe("the questions and answers", () => {
  it.each([
    [emptyTrashQuestion(1), "Permanently delete all 1 note in the trash?"],
    [emptyTrashQuestion(2), "Permanently delete all 2 notes in the trash?"],
    [purgedMessage(0, 5000), "No note has been in the trash for 5000+ days."],
    [purgedMessage(1, 30), "Deleted 1 note that had been in the trash for 30+ days."],
    [purgedMessage(3, 2), "Deleted 3 notes that had been in the trash for 2+ days."],
    [deleteForeverQuestion(""), 'Delete "Untitled" forever? This cannot be undone.'],
  ])("%s", (text, expected) => {
    expect(text).toBe(expected);
  });
});
