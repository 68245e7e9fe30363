// Far from UTC: 14 hours ahead, so most UTC evenings are the next local day.
process.env.TZ = "Pacific/Kiritimati";
import { describe, expect, it } from "vitest";
import { dayKey, isoDay, readLocalDay, spokenMonth } from "./calendarDay";

describe("dayKey", () => {
  it.each<[string, Date | string | null, string]>([
    ["a calendar day keeps its text", "2025-03-14", "2025-03-14"],
    ["a stored UTC time keeps its own UTC date", "2025-03-14T23:30:00+00:00", "2025-03-14"],
    ["a time in another form gives its local day", "March 14, 2025 23:30 GMT", "2025-03-15"],
    ["a date gives its local day", new Date(2025, 2, 14, 0, 10), "2025-03-14"],
    ["unreadable text gives nothing", "soon", ""],
    ["no value gives nothing", null, ""],
  ])("%s", (_what, value, key) => {
    expect(dayKey(value)).toBe(key);
  });
});

describe("readLocalDay", () => {
  it("reads a calendar day as local midnight of that day, whatever the zone", () => {
    const day = readLocalDay("2025-03-14");
    expect(day && [day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()]).toEqual([2025, 2, 14, 0]);
    expect(new Date(2025, 2, 14).getTimezoneOffset()).toBe(-14 * 60);
  });

  it.each(["2025-02-30", "2025-13-01", "", "later"])("%j names no day", (text) => {
    expect(readLocalDay(text)).toBeNull();
  });

  it("writes a local day back as its key", () => {
    expect(isoDay(new Date(2025, 0, 5, 23, 59))).toBe("2025-01-05");
  });
});

describe("spokenMonth", () => {
  it.each<[Date, string]>([
    [new Date(2026, 11, 14), "December 2026"],
    [new Date(2025, 0, 5, 23, 59), "January 2025"],
  ])("%s reads as %j", (date, text) => {
    expect(spokenMonth(date)).toBe(text);
  });
});
