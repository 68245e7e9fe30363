// Two hours east of UTC: a note stored late on a UTC evening is already the next local day.
process.env.TZ = "Africa/Cairo";
import { describe, expect, it } from "vitest";
import { note, task } from "../../testKit/testRecords";
import { calendarItems, dayCellItems, itemsByDay } from "./calendarItems";
import { calendarCells, monthTitle, stepMonth } from "./monthGrid";

describe("calendarCells", () => {
  it.each([
    ["March 2025 starts on a Saturday", new Date(2025, 2, 14), 6, 31],
    ["June 2025 starts on a Sunday", new Date(2025, 5, 30), 0, 30],
    ["February 2024 has a leap day", new Date(2024, 1, 1), 4, 29],
  ])("%s", (_what, shown, blanks, days) => {
    const cells = calendarCells(shown);
    expect(cells.slice(0, blanks)).toEqual(Array.from({ length: blanks }, () => null));
    expect(cells.slice(blanks).map((day) => day?.getDate())).toEqual(Array.from({ length: days }, (_, i) => i + 1));
  });

  it("from 31 January the next month is February, and back is January", () => {
    const next = stepMonth(new Date(2025, 0, 31), 1);
    expect(monthTitle(next)).toBe("February 2025");
    expect(monthTitle(stepMonth(next, -1))).toBe("January 2025");
    expect(monthTitle(stepMonth(new Date(2025, 11, 31), 1))).toBe("January 2026");
  });
});

describe("calendarItems", () => {
  const tasks = [task("due", { title: "Pay rent", due_date: "2025-03-14" }), task("undated", { due_date: null })];
  const notes = [
    note("late", { title: "", is_daily: true, created_at: "2025-03-14T23:30:00+00:00" }),
    note("plain", { created_at: "2025-03-14T10:00:00Z" }),
    note("gone", { is_daily: true, created_at: "2025-03-14T10:00:00Z", deleted_at: "2025-03-15T00:00:00Z" }),
  ];

  it("puts a task on its due day and a daily note on its stored UTC day, here at UTC+2", () => {
    expect(new Date(2025, 2, 14).getTimezoneOffset()).toBe(-120);
    expect(calendarItems(tasks, notes)).toEqual([
      { id: "due", title: "Pay rent", day: "2025-03-14", kind: "task", completed: false },
      { id: "late", title: "Daily Note", day: "2025-03-14", kind: "note", completed: false },
    ]);
  });

  it("puts a daily note made for another day on the day its title names", () => {
    const ahead = note("ahead", {
      title: "Daily Note - March 17, 2025",
      is_daily: true,
      created_at: "2025-03-16T08:00:00Z",
    });
    const dated = note("dated", {
      title: "Log",
      content: "2025-03-02",
      is_daily: true,
      created_at: "2025-03-16T08:00:00Z",
    });
    expect(calendarItems([], [ahead, dated]).map((item) => [item.id, item.day])).toEqual([
      ["ahead", "2025-03-17"],
      ["dated", "2025-03-02"],
    ]);
  });

  it("a day with five items shows three and +2 more; three show without the line", () => {
    const five = Array.from({ length: 5 }, (_, i) => task(`t${i}`, { due_date: "2025-03-14" }));
    const day = itemsByDay(calendarItems(five, [])).get("2025-03-14") ?? [];
    expect(dayCellItems(day).shown.map((item) => item.id)).toEqual(["t0", "t1", "t2"]);
    expect(dayCellItems(day).more).toBe("+2 more");
    expect(dayCellItems(day.slice(0, 3)).more).toBeNull();
  });
});
