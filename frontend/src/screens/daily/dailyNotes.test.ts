// Far west of UTC, where a UTC evening is still the afternoon before.
process.env.TZ = "Pacific/Pago_Pago";
import { describe, expect, it } from "vitest";
import { note } from "../../testKit/testRecords";
import { isoDay } from "../../ui/dates/calendarDay";
import {
  dailyNotesOf,
  dailyTitle,
  dayButtonText,
  dayOfQuery,
  entriesInMonth,
  findDailyNote,
  monthHeading,
  updateTimeText,
  weekOf,
} from "./dailyNotes";

const march5 = new Date(2025, 2, 5);

describe("the week strip", () => {
  it.each([
    ["a Wednesday", new Date(2025, 2, 5)],
    ["the Monday itself", new Date(2025, 2, 3)],
    ["the Sunday, which belongs to the week begun the Monday before", new Date(2025, 2, 9)],
  ])("%s lies in the week from Monday 3 to Sunday 9 March", (_what, day) => {
    expect(weekOf(day).map(isoDay)).toEqual([
      "2025-03-03",
      "2025-03-04",
      "2025-03-05",
      "2025-03-06",
      "2025-03-07",
      "2025-03-08",
      "2025-03-09",
    ]);
  });

  it("runs across a month's and a year's end", () => {
    expect(weekOf(new Date(2025, 0, 1)).map(isoDay)).toEqual([
      "2024-12-30",
      "2024-12-31",
      "2025-01-01",
      "2025-01-02",
      "2025-01-03",
      "2025-01-04",
      "2025-01-05",
    ]);
  });
});

describe("the date forms", () => {
  it("writes each form of 5 March 2025", () => {
    expect([dailyTitle(march5), monthHeading(march5), dayButtonText(march5)]).toEqual([
      "Daily Note - March 5, 2025",
      "March 2025",
      { weekday: "Wed", number: "5" },
    ]);
    expect(updateTimeText(new Date(2025, 2, 5, 15, 7).toISOString())).toBe("3:07 PM");
    expect(updateTimeText(new Date(2025, 2, 5, 0, 5).toISOString())).toBe("12:05 AM");
  });

  it.each([
    ["2025-03-05", "2025-03-05"],
    ["abc", null],
    ["2025-02-30", null],
    ["2025-3-5", null],
    [null, null],
  ])("the query date %j selects %j", (query, selected) => {
    const day = dayOfQuery(query);
    expect(day ? isoDay(day) : null).toBe(selected);
    if (day) expect(day.getHours()).toBe(0);
  });
});

describe("findDailyNote", () => {
  const byTitle = note("title", { title: "Daily Note - March 5, 2025", is_daily: true });
  const byIsoTitle = note("iso-title", { title: "Journal 2025-03-06", is_daily: true });
  const byText = note("text", { title: "Thursday", content: "Written on 2025-03-07.", is_daily: true });
  const unmarked = note("plain", { title: "Daily Note - March 8, 2025", is_daily: false });
  const trashed = note("trashed", {
    title: "Daily Note - March 9, 2025",
    is_daily: true,
    deleted_at: "2025-03-10T00:00:00Z",
  });
  const daily = dailyNotesOf([byTitle, byIsoTitle, byText, unmarked, trashed]);

  it.each([
    [5, "title"],
    [6, "iso-title"],
    [7, "text"],
    [8, undefined],
    [9, undefined],
    [10, undefined],
  ])("finds for %i March the note %j", (date, id) => {
    expect(findDailyNote(daily, new Date(2025, 2, date))?.id).toBe(id);
  });

  it("takes the first of two matching notes: the list comes latest update first", () => {
    const newer = note("newer", { title: "Daily Note - March 5, 2025", is_daily: true });
    expect(findDailyNote([newer, byTitle], march5)?.id).toBe("newer");
  });

  it("counts the days of the month that have a note", () => {
    expect(entriesInMonth(daily, march5)).toBe(3);
    expect(entriesInMonth(daily, new Date(2025, 3, 1))).toBe(0);
  });
});
