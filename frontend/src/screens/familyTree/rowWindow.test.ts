import { describe, expect, it } from "vitest";
import { rowWindow } from "./rowWindow";

describe("the rows drawn", () => {
  it.each([
    ["the top of a long list", 0, 480, 48, 50000, { first: 0, end: 18, before: 0, after: (50000 - 18) * 48 }],
    ["the middle", 48 * 1000, 480, 48, 50000, { first: 992, end: 1018, before: 992 * 48, after: (50000 - 1018) * 48 }],
    ["the end", 48 * 49990, 480, 48, 50000, { first: 49982, end: 50000, before: 49982 * 48, after: 0 }],
    ["a list shorter than the view", 0, 480, 48, 3, { first: 0, end: 3, before: 0, after: 0 }],
    ["an empty list", 0, 480, 48, 0, { first: 0, end: 0, before: 0, after: 0 }],
    ["a view scrolled past a list that shrank", 48 * 40000, 480, 48, 10, { first: 10, end: 10, before: 480, after: 0 }],
  ])("%s", (_, top, view, row, count, expected) => {
    expect(rowWindow(top, view, row, count)).toEqual(expected);
  });
});
