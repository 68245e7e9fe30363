// Far from UTC: 14 hours ahead, so a note made on a UTC evening was made on the next local day.
process.env.TZ = "Pacific/Kiritimati";
import { describe, expect, it } from "vitest";
import { dailyNoteDay, noteNamesDay } from "./dailyNoteDay";

const made = "2026-12-16T08:00:00Z"; // Wednesday 16 December 2026 in UTC, the 16th here too

describe("dailyNoteDay", () => {
  it.each<[string, string, string, string]>([
    ["a title in the long form, made the day before", "Daily Note - December 17, 2026", "", "2026-12-17"],
    ["a title in the YYYY-MM-DD form", "Journal 2026-12-20", "", "2026-12-20"],
    ["the long form before the YYYY-MM-DD form", "2026-12-01 and December 17, 2026", "", "2026-12-17"],
    ["the title before the text", "Daily Note - December 17, 2026", "2026-12-24 went well", "2026-12-17"],
    ["the text when the title writes no day", "Daily Note", "Written 2026-12-24", "2026-12-24"],
    ["a single-digit day", "Daily Note - March 5, 2025", "", "2025-03-05"],
    ["a leap day", "Daily Note - February 29, 2024", "", "2024-02-29"],
    ["a day that rolls over is no day", "Daily Note - February 30, 2026", "", "2026-12-16"],
    ["a zero-padded long form is not the long form", "Daily Note - March 05, 2025", "", "2026-12-16"],
    ["a month out of range is no day", "Plan 2026-13-01", "", "2026-12-16"],
    ["no day written: the day it was made", "", "", "2026-12-16"],
  ])("%s", (_what, title, content, day) => {
    expect(dailyNoteDay({ title, content, created_at: made })).toBe(day);
  });

  it("places a note on a day the daily screen finds it for", () => {
    const note = { title: "Daily Note - December 17, 2026", content: "", created_at: made };
    expect(noteNamesDay(note, new Date(2026, 11, 17))).toBe(true);
    expect(noteNamesDay(note, new Date(2026, 11, 16))).toBe(false);
    expect(noteNamesDay({ title: "x", content: "on 2026-12-24" }, new Date(2026, 11, 24))).toBe(true);
  });
});
