import { describe, expect, it } from "vitest";
import { countPhrase, shortenAtWord, wordCount } from "./text";

describe("shortenAtWord", () => {
  it.each([
    ["collapses and trims white space", "  a \n\t b  ", 10, "a b"],
    ["keeps text at the limit", "exactly ten", 11, "exactly ten"],
    ["cuts at the last space beyond 0.6 of the limit", "The quick brown fox jumps", 18, "The quick brown…"],
    ["cuts mid-word when the last space is too early", "Ab cdefghijklmnopqrstuvwxyz", 10, "Ab cdefghi…"],
    ["drops white space before the mark", "abcdefgh ijk", 9, "abcdefgh…"],
    ["never splits a surrogate pair", "😀😀😀😀😀😀", 4, "😀😀😀😀…"],
  ])("%s", (_, text, limit, expected) => {
    expect(shortenAtWord(text, limit)).toBe(expected);
  });
});

describe("counting", () => {
  it("counts white-space separated words", () => {
    expect([wordCount(""), wordCount("  one\ttwo\n\nthree ")]).toEqual([0, 3]);
  });
  it("takes the plural unless the count is 1", () => {
    expect([countPhrase(1, "book"), countPhrase(0, "book"), countPhrase(2, "shelf", "shelves")]).toEqual([
      "1 book",
      "0 books",
      "2 shelves",
    ]);
  });
});
