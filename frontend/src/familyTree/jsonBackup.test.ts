import { describe, expect, it } from "vitest";
import { exportJsonBackup, importJsonBackup, NO_PEOPLE, NOT_JSON } from "./jsonBackup";
import { NOT_A_TREE } from "./normaliseTree";
import { EXPORT_DAY, smithFamily } from "../testKit/testGedcom";
import { message, value } from "../testKit/testOutcomes";

describe("JSON backup", () => {
  it("writes the format, version, export time and the whole tree, indented by two blanks", () => {
    const tree = smithFamily();
    const text = exportJsonBackup(tree, EXPORT_DAY);
    expect(
      text.startsWith(
        '{\n  "format": "ostravell-family-tree",\n  "version": 1,\n  "exportedAt": "2026-03-07T10:00:00.000Z",\n  "tree": {\n    "id": "tree_test",',
      ),
    ).toBe(true);
    expect(JSON.parse(text).tree).toEqual(JSON.parse(JSON.stringify(tree)));
  });

  it("reads a backup back with photos, tags, the starting person and every id", () => {
    const tree = smithFamily();
    expect(JSON.stringify(value(importJsonBackup(exportJsonBackup(tree))))).toBe(JSON.stringify(tree));
  });

  it("reads a bare tree record", () => {
    expect(value(importJsonBackup('{"name":"Bare","people":[{"id":"a","given":"Ann"}]}'))).toMatchObject({
      name: "Bare",
      rootId: "a",
    });
    expect(value(importJsonBackup('{"tree":"not a tree","people":[{"id":"a"}]}')).people).toHaveLength(1);
  });

  it.each([
    ["text that is not JSON", "0 HEAD\n0 TRLR", NOT_JSON],
    ["a list", "[]", NOT_A_TREE],
    ["null", "null", NOT_A_TREE],
    ["a backup whose tree has no people", '{"format":"ostravell-family-tree","tree":{"people":[]}}', NO_PEOPLE],
  ])("refuses %s", (_, text, refusal) => {
    expect(message(importJsonBackup(text))).toBe(refusal);
  });
});
