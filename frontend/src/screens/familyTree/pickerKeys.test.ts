import { describe, expect, it } from "vitest";
import { optionAfterKey } from "./pickerKeys";

const labels = ["Ada Bell", "Alan Marsh", "Carl Dunn", "Cora Dunn", "Eve Bell"];

describe("the option a key chooses", () => {
  it.each([
    ["ArrowDown from nothing chosen", -1, "ArrowDown", "", 0],
    ["ArrowDown", 1, "ArrowDown", "", 2],
    ["ArrowDown at the end stays", 4, "ArrowDown", "", 4],
    ["ArrowUp from nothing chosen", -1, "ArrowUp", "", 0],
    ["ArrowUp at the top stays", 0, "ArrowUp", "", 0],
    ["PageDown goes a page, at most to the end", 2, "PageDown", "", 4],
    ["PageUp goes a page, at most to the top", 2, "PageUp", "", 0],
    ["Home", 3, "Home", "", 0],
    ["End", 0, "End", "", 4],
    ["a letter chooses the next option beginning with it", 2, "c", "", 3],
    ["the same letter again goes round", 3, "c", "", 2],
    ["a second letter of the word keeps the option when it still fits", 0, "l", "a", 1],
    ["a word nothing begins with", 0, "z", "", null],
    ["a space chooses nothing", 0, " ", "", null],
    ["another key chooses nothing", 0, "Tab", "", null],
  ])("%s", (_, current, key, typed, expected) => {
    expect(optionAfterKey(labels, current, { key, typed }, 3)).toBe(expected);
  });

  it("chooses nothing in an empty list", () => {
    expect(optionAfterKey([], -1, { key: "ArrowDown", typed: "" }, 3)).toBeNull();
  });
});
