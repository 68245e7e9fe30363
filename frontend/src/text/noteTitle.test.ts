import { describe, expect, it } from "vitest";
import { noteTitle } from "./noteTitle";

describe("noteTitle", () => {
  it.each([
    ["", "Untitled"],
    [" ", " "],
    ["Plans", "Plans"],
  ])("noteTitle(%j) → %j", (title, shown) => {
    expect(noteTitle({ title })).toBe(shown);
  });
});
