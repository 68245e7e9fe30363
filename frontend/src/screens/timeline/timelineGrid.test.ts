// Far from UTC, where date arithmetic done in UTC would land on the wrong day.
process.env.TZ = "Pacific/Kiritimati";
import { describe, expect, it } from "vitest";
import { isoDay } from "../../ui/dates/calendarDay";
import { timelineHeading, timelineRows, timelineStep } from "./timelineGrid";

const keys = (rows: Date[][]) => rows.map((row) => row.map(isoDay));

describe("timelineRows", () => {
  it("a 30-day month that starts on a Saturday has six rows, the last from the 30th into the next month", () => {
    const rows = keys(timelineRows("month", new Date(2025, 10, 12)));
    expect(rows).toHaveLength(6);
    expect(rows[0]).toEqual([
      "2025-10-26",
      "2025-10-27",
      "2025-10-28",
      "2025-10-29",
      "2025-10-30",
      "2025-10-31",
      "2025-11-01",
    ]);
    expect(rows[5]).toEqual([
      "2025-11-30",
      "2025-12-01",
      "2025-12-02",
      "2025-12-03",
      "2025-12-04",
      "2025-12-05",
      "2025-12-06",
    ]);
  });

  it("a February that starts on a Sunday and ends on a Saturday fills exactly four rows", () => {
    const rows = keys(timelineRows("month", new Date(2026, 1, 1)));
    expect([rows.length, rows[0]?.[0], rows[3]?.[6]]).toEqual([4, "2026-02-01", "2026-02-28"]);
  });

  it("in week mode on Wednesday 13 March the row runs Sunday 10 to Saturday 16", () => {
    const wednesday = new Date(2024, 2, 13);
    expect(keys(timelineRows("week", wednesday))).toEqual([
      ["2024-03-10", "2024-03-11", "2024-03-12", "2024-03-13", "2024-03-14", "2024-03-15", "2024-03-16"],
    ]);
    expect(timelineHeading("week", wednesday)).toBe("Week of Mar 13");
    expect(timelineHeading("month", wednesday)).toBe("March 2024");
  });
});

describe("timelineStep", () => {
  it.each<["month" | "week", Date, 1 | -1, string]>([
    ["month", new Date(2025, 0, 31), 1, "2025-02-28"],
    ["month", new Date(2024, 0, 31), 1, "2024-02-29"],
    ["month", new Date(2025, 2, 31), -1, "2025-02-28"],
    ["month", new Date(2025, 11, 15), 1, "2026-01-15"],
    ["week", new Date(2025, 2, 13), 1, "2025-03-20"],
    ["week", new Date(2025, 2, 3), -1, "2025-02-24"],
  ])("%s from %s by %i is %s", (mode, from, direction, to) => {
    expect(isoDay(timelineStep(mode, from, direction))).toBe(to);
  });
});
