import { describe, expect, it } from "vitest";
import { bytesText, countedProgress, percentDone } from "./progressText";

describe("progress texts", () => {
  it.each([
    [19_500_000, 26_460_462, "19.5 of 26.5 MB"],
    [0, 26_460_462, "0.0 of 26.5 MB"],
    [4_096, null, "0.0 MB"],
    [63_201_294, 0, "63.2 MB"],
  ])("%i bytes of %s", (received, total, text) => {
    expect(bytesText(received, total)).toBe(text);
  });

  it.each([
    [{ done: 3, total: 12 }, 25],
    [{ done: 12, total: 12 }, 100],
    [{ done: 13, total: 12 }, 100],
    [{ done: 0, total: 0 }, null],
    [{ done: 5, total: null }, null],
  ])("share done of %j", (progress, percent) => {
    expect(percentDone(progress)).toBe(percent);
  });

  it("counts in the singular for a total of one", () => {
    expect(countedProgress("Importing", 0, 1, "file").text).toBe("Importing 0 of 1 file");
    expect(countedProgress("Zipping", 2, 5, "note").text).toBe("Zipping 2 of 5 notes");
  });
});
