import { describe, expect, it } from "vitest";
import { highlightTerms, splitForHighlight } from "./highlight";
import { withChip } from "./operatorChips";

describe("highlighting", () => {
  it.each([
    ['"open questions" tag:work -draft IS:favorite budget', ["open questions", "budget"]],
    ['in:"Work" prop:a=b plan', ["plan"]],
    ["", []],
  ])("terms of %j", (text, terms) => {
    expect(highlightTerms(text)).toEqual(terms);
  });

  it("marks every case-insensitive occurrence, a phrase as one piece", () => {
    expect(splitForHighlight("Open Questions about open questions, and Budget", ["open questions", "budget"])).toEqual([
      { text: "Open Questions", marked: true },
      { text: " about ", marked: false },
      { text: "open questions", marked: true },
      { text: ", and ", marked: false },
      { text: "Budget", marked: true },
    ]);
  });

  it("an empty text gives nothing; no terms give the whole text", () => {
    expect(splitForHighlight("", ["a"])).toEqual([]);
    expect(splitForHighlight("<b>x</b>", [])).toEqual([{ text: "<b>x</b>", marked: false }]);
  });
});

describe("operator chips", () => {
  it.each([
    ["", "tag:", "tag:"],
    ["budget", 'in:"', 'budget in:"'],
    ["budget ", "-", "budget -"],
  ])("%j + %j", (query, insert, result) => {
    expect(withChip(query, insert)).toBe(result);
  });
});
