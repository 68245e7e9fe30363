import { describe, expect, it } from "vitest";
import { type DateForm, formatLocalDate } from "./localDates";

describe("local dates", () => {
  const evening = new Date(2026, 11, 17, 15, 7, 9);
  it.each<[DateForm, string, string]>([
    ["date", "en-US", "12/17/2026"],
    ["date", "de-DE", "17.12.2026"],
    ["shortDate", "en-US", "Dec 17, 2026"],
    ["shortDate", "de-DE", "17. Dez. 2026"],
    ["shortMonthDay", "en-US", "Dec 17"],
    ["monthDay", "en-US", "December 17"],
    ["monthDay", "de-DE", "17. Dezember"],
    ["dayAndTime", "de-DE", "17. Dez., 15:07"],
    ["time", "de-DE", "15:07:09"],
  ])("%s in %s", (form, locale, text) => {
    expect(formatLocalDate(evening, form, locale).replace(/\u202f|\u00a0/g, " ")).toBe(text);
  });

  it("reads time texts and gives nothing for what is no time", () => {
    expect(formatLocalDate("2026-12-17T15:07:09", "shortDate", "en-US")).toBe("Dec 17, 2026");
    expect(formatLocalDate("not a time", "shortDate", "en-US")).toBe("");
    expect(formatLocalDate(new Date(Number.NaN))).toBe("");
  });

  it("writes in the system's locale when none is named", () => {
    expect(formatLocalDate(evening, "shortDate")).toBe(
      evening.toLocaleDateString(undefined, { month: "short", day: "numeric", year: "numeric" }),
    );
  });
});
