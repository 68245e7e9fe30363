import { describe, expect, it } from "vitest";
import { rowGroups, ROWS_PER_GROUP } from "./rowGroups";

describe("row groups", () => {
  it.each([
    [0, []],
    [1, [[0, 1]]],
    [ROWS_PER_GROUP, [[0, ROWS_PER_GROUP]]],
    [
      ROWS_PER_GROUP + 1,
      [
        [0, ROWS_PER_GROUP],
        [ROWS_PER_GROUP, ROWS_PER_GROUP + 1],
      ],
    ],
  ])("%i rows stand in order in full groups and one last group of the rest", (count, expected) => {
    expect(rowGroups(count).map(({ start, end }) => [start, end])).toEqual(expected);
  });

  it("the groups of a long note hold every row once, in order", () => {
    const groups = rowGroups(1000, 40);
    expect(groups).toHaveLength(25);
    expect(groups.flatMap(({ start, end }) => Array.from({ length: end - start }, (_, i) => start + i))).toEqual(
      Array.from({ length: 1000 }, (_, i) => i),
    );
  });
});
