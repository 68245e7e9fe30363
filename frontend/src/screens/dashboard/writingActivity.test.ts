import { describe, expect, it } from "vitest";
import type { ActivityDay } from "../../backend/records";
import { dayLabel, dayTooltip, heatLevel, monthLabels, streakText, todayText, weekColumns } from "./writingActivity";

/** `count` days from a Monday, YYYY-MM-DD, with no notes. */
function daysFrom(first: string, count: number): ActivityDay[] {
  const start = Date.parse(`${first}T00:00:00Z`);
  return Array.from({ length: count }, (_, index) => ({
    day: new Date(start + index * 86400000).toISOString().slice(0, 10),
    notes: 0,
  }));
}

describe("heatLevel", () => {
  it.each([
    [0, 8, 0],
    [-1, 8, 0],
    [2, 8, 1],
    [3, 8, 2],
    [4, 8, 2],
    [6, 8, 3],
    [8, 8, 4],
    [1, 1, 2],
    [1, 0, 2],
    [0, 1, 0],
  ])("%i notes with a busiest day of %i: level %i", (notes, busiest, level) => {
    expect(heatLevel(notes, busiest)).toBe(level);
  });
});

describe("the card's texts", () => {
  it.each([
    [1, 4, "1 day in a row · best 4"],
    [3, 3, "3 days in a row · best 3"],
    [0, 5, "No streak today · best 5 days"],
    [0, 1, "No streak today · best 1 day"],
    [0, 0, "No writing yet"],
  ])("streak %i, best %i: %s", (current, best, text) => {
    expect(streakText(current, best)).toBe(text);
  });

  it.each([
    [0, "Nothing written today yet."],
    [1, "1 note worked on today."],
    [4, "4 notes worked on today."],
  ])("today %i: %s", (today, text) => {
    expect(todayText(today)).toBe(text);
  });

  it("a day's tooltip and label", () => {
    expect([0, 1, 2].map((notes) => dayTooltip({ day: "2025-03-14", notes }))).toEqual([
      "2025-03-14 · nothing written",
      "2025-03-14 · 1 note",
      "2025-03-14 · 2 notes",
    ]);
    expect([0, 1, 2].map((notes) => dayLabel({ day: "2025-03-14", notes }))).toEqual([
      "2025-03-14: 0 notes",
      "2025-03-14: 1 note",
      "2025-03-14: 2 notes",
    ]);
  });
});

describe("weekColumns and monthLabels", () => {
  it("cuts the days into weeks, the last one ending today", () => {
    const columns = weekColumns(daysFrom("2025-03-03", 17));
    expect(columns.map((column) => column.length)).toEqual([7, 7, 3]);
    expect(columns[2]?.[0]?.day).toBe("2025-03-17");
  });

  it("labels a month once, above the first column that starts in it", () => {
    // From Monday 3 March: five columns start in March, the sixth on 7 April.
    const columns = weekColumns(daysFrom("2025-03-03", 7 * 6));
    expect(monthLabels(columns)).toEqual(["Mar", "", "", "", "", "Apr"]);
  });

  it("the first column always has its label, also when it starts late in a month", () => {
    const columns = weekColumns(daysFrom("2024-12-30", 14));
    expect(monthLabels(columns)).toEqual(["Dec", "Jan"]);
    expect(monthLabels([])).toEqual([]);
  });
});
