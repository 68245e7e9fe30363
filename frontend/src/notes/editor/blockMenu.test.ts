import { describe, expect, it } from "vitest";
import { blockMenuFilter, blockTypeMenu, filterBlockMenu, mentionQuery, opensBlockMenu } from "./blockMenu";

describe('the "/" menu', () => {
  it.each([
    ["", 0, true],
    ["Plan ", 5, true],
    ["one\ntwo", 4, true],
    ["tab\t", 4, true],
    ["docs", 4, false],
    ["https:", 6, false],
    ["https:/", 7, false],
    // The caret decides, not the end of the text.
    ["docs code", 5, true],
    ["docs code", 4, false],
  ])("a '/' typed into %j at %i opens it: %s", (text, caret, opens) => {
    expect(opensBlockMenu(text, caret)).toBe(opens);
  });

  it.each([
    ["/", ""],
    ["Plan /Head", "head"],
    ["a/b /bullet", "bullet"],
    ["/heading1", "heading1"],
    // Closed: no "/" left, a blank in the filter, or nothing matching.
    ["no slash", null],
    ["/heading 1", null],
    ["/ ", null],
    ["/zzz", null],
    ["see https://example.com/path", null],
  ])("after %j its filter is %j", (text, filter) => {
    expect(blockMenuFilter(text)).toBe(filter);
  });

  it.each([
    // An entry named by the filter (label or type, in any case) comes first.
    ["callout", ["callout", "quote"]],
    ["Callout", ["callout", "quote"]],
    ["CALLOUT", ["callout", "quote"]],
    ["quote", ["quote"]],
    ["heading2", ["heading2"]],
    ["heading 2", ["heading2"]],
    ["to-do", ["task"]],
    ["task", ["task"]],
    ["code", ["code"]],
    // Nothing named exactly: the menu's own order.
    ["call", ["quote", "callout"]],
    ["head", ["heading1", "heading2", "heading3"]],
    ["image", ["image", "gallery"]],
    ["video", ["video"]],
    ["list", ["bulletList", "numberedList"]],
  ])("filtered by %j it offers %j", (filter, types) => {
    expect(filterBlockMenu(filter).map((entry) => entry.type)).toEqual(types);
  });

  it("offers every entry in the menu's order for an empty filter", () => {
    expect(filterBlockMenu("")).toEqual(blockTypeMenu);
  });
});

describe('the "@" picker', () => {
  it.each([
    ["Meet @", ""],
    ["Meet @Walk", "walk"],
    ["Meet @walk to the", "walk to the"],
    // A blank right after the "@": the "@" was text, and the picker closes.
    ["Meet @ ", null],
    ["Meet @ the harbour", null],
    ["Meet @\tthen", null],
    ["a@b @ c @tide", "tide"],
  ])("after %j its query is %j", (text, query) => {
    expect(mentionQuery(text)).toBe(query);
  });
});
