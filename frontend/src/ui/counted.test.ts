import { describe, expect, it } from "vitest";
import { counted, nounFor } from "./counted";

describe("counted", () => {
  it.each([
    [0, "note", undefined, "0 notes"],
    [1, "note", undefined, "1 note"],
    [2, "note", undefined, "2 notes"],
    [1, "entry", "entries", "1 entry"],
    [3, "entry", "entries", "3 entries"],
  ])("%i %s", (count, noun, plural, text) => {
    expect(counted(count, noun, plural)).toBe(text);
  });

  it("gives the noun alone for a count shown in its own form", () => {
    expect([1, 1234].map((count) => `${count.toLocaleString("en-US")} ${nounFor(count, "word")}`)).toEqual([
      "1 word",
      "1,234 words",
    ]);
  });
});
