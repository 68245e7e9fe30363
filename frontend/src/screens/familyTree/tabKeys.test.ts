import { describe, expect, it } from "vitest";
import { tabAfterKey } from "./tabKeys";

const TABS = ["chart", "people", "stats"];

describe("tab keys", () => {
  it.each([
    ["people", "ArrowRight", "stats"],
    ["stats", "ArrowRight", "chart"],
    ["people", "ArrowLeft", "chart"],
    ["chart", "ArrowLeft", "stats"],
    ["stats", "Home", "chart"],
    ["chart", "End", "stats"],
    ["people", "ArrowDown", null],
    ["people", "a", null],
  ])("from %s, %s goes to %s", (from, key, to) => {
    expect(tabAfterKey(TABS, from, key)).toBe(to);
  });

  it("moves nowhere from a tab the row does not hold", () => {
    expect(tabAfterKey(TABS, "gone", "ArrowRight")).toBeNull();
    expect(tabAfterKey([], "chart", "ArrowRight")).toBeNull();
  });
});
