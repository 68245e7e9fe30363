import { describe, expect, it } from "vitest";
import { movedChoice } from "./listChoice";

describe("movedChoice", () => {
  it.each<[string, number | null, 1 | -1, number, number | null]>([
    ["Down from none picks the first", null, 1, 5, 0],
    ["Up from none picks the last", null, -1, 5, 4],
    ["Down moves by one", 2, 1, 5, 3],
    ["Up moves by one", 2, -1, 5, 1],
    ["Down stays on the last", 4, 1, 5, 4],
    ["Up stays on the first", 0, -1, 5, 0],
    ["a list that shrank brings the choice back inside", 9, 1, 3, 2],
    ["an empty list has no choice", 0, 1, 0, null],
  ])("%s", (_what, at, step, count, expected) => {
    expect(movedChoice(at, step, count)).toBe(expected);
  });
});
