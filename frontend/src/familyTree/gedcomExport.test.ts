import { describe, expect, it } from "vitest";
import { exportGedcom, gedcomDate } from "./gedcomExport";
import { EXPORT_DAY, smithFamily } from "./testGedcom";
import { person, treeOf } from "./testTrees";

const EXPECTED = `0 HEAD
1 SOUR Ostravellium
2 VERS 2.0
2 NAME Ostravell Family Tree
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 DATE 7 MAR 2026
1 _TREE The Smith family
1 NOTE Exported from Ostravellium. People, families, facts, sources and citations are here; photos, tags and the starting person are only in the JSON backup.
0 @S1@ SOUR
1 TITL 1881 census
1 AUTH GRO
1 _URL https://example.org/c
1 NOTE Line one
2 CONT Line two
0 @S2@ SOUR
1 TITL Family Bible
0 @I1@ INDI
1 NAME Mary Ann /Smith/
2 GIVN Mary Ann
2 SURN Smith
2 NICK Molly
2 NSFX Jr
1 NAME Mary Ann /Cole/
2 TYPE maiden
2 GIVN Mary Ann
2 SURN Cole
1 SEX F
1 BIRT
2 DATE 12 Mar 1899
2 PLAC Bristol
1 DEAT
1 OCCU Teacher
1 EVEN
2 TYPE Other
2 DATE 1901
2 SOUR @S2@
3 QUAY 1
1 RESI
2 DATE 1911
2 PLAC Leeds
2 NOTE With her aunt
1 NOTE First line
2 CONT
2 CONT Third line
1 SOUR @S1@
2 PAGE p. 12
2 QUAY 3
1 FAMS @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME John /Smith/
2 GIVN John
2 SURN Smith
1 SEX M
1 BIRT
2 PLAC Hull
1 OCCU Sailor 0 @@I9@@ INDI
1 FAMS @F2@
1 FAMC @F3@
0 @I3@ INDI
1 NAME Ann /Bell/
2 GIVN Ann
2 SURN Bell
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME
1 FAMC @F2@
0 @I5@ INDI
1 NAME Kid
2 GIVN Kid
1 SEX X
1 FAMC @F1@
2 PEDI _STEP
0 @F1@ FAM
1 WIFE @I3@
1 HUSB @I1@
1 CHIL @I5@
1 MARR
2 DATE 1898
2 PLAC Bath
1 DIV
2 PLAC York
1 NOTE Met in Bath
1 SOUR @S1@
2 QUAY 2
0 @F2@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 CHIL @I4@
0 @F3@ FAM
1 CHIL @I2@
0 TRLR
`;

const noteLines = (notes: string) =>
  exportGedcom(treeOf([person("p", { notes })]), EXPORT_DAY)
    .split("\n")
    .filter((line) => /^\d (NOTE|CONT|CONC)\b/.test(line) && !line.startsWith("1 NOTE Exported"));

describe("exportGedcom", () => {
  it("writes a fixed tree byte for byte", () => {
    expect(exportGedcom(smithFamily(), EXPORT_DAY)).toBe(EXPECTED);
  });

  it("writes the export day in UTC without a leading zero", () => {
    expect(gedcomDate(new Date("0999-12-31T23:59:59.000Z"))).toBe("31 DEC 0999");
    expect(gedcomDate(new Date("2026-01-01T00:30:00.000+02:00"))).toBe("31 DEC 2025");
  });

  it("cuts a long note line into pieces of 200 characters and starts each line of it with CONT", () => {
    expect(noteLines("x".repeat(450)).map((line) => [line.slice(0, 7), line.length])).toEqual([
      ["1 NOTE ", 207],
      ["2 CONC ", 207],
      ["2 CONC ", 57],
    ]);
    expect(noteLines("one\r\ntwo\rthree")).toEqual(["1 NOTE one", "2 CONT two", "2 CONT three"]);
    expect(noteLines("\nafter an empty line")).toEqual(["1 NOTE", "2 CONT after an empty line"]);
  });

  it("never cuts between the two halves of a character written as a surrogate pair", () => {
    const [first, second] = noteLines(`${"a".repeat(199)}\u{1F333}b`);
    expect(first).toBe(`1 NOTE ${"a".repeat(199)}\u{1F333}`);
    expect(second).toBe("2 CONC b");
  });

  it("writes a living person without death details with no DEAT line, and two women as WIFE and HUSB", () => {
    const text = exportGedcom(smithFamily(), EXPORT_DAY);
    expect(text.split("0 @I2@ INDI")[1]!.split("0 @I3@")[0]).not.toContain("DEAT");
    expect(text).toContain("0 @F1@ FAM\n1 WIFE @I3@\n1 HUSB @I1@\n");
  });

  it("keeps every value on its own line: line breaks inside names, places and titles become blanks", () => {
    const tree = treeOf([
      person("p", { given: "Evil\n0 @X@ INDI", birth: { date: "1900\r", place: "Hull\n1 SEX M" }, nickname: "\r\n" }),
    ]);
    const lines = exportGedcom(tree, EXPORT_DAY).split("\n");
    expect(lines).toContain("1 NAME Evil 0 @@X@@ INDI");
    expect(lines).toContain("2 PLAC Hull 1 SEX M");
    expect(lines).toContain("2 DATE 1900");
    expect(lines.filter((line) => line.startsWith("0 "))).toEqual(["0 HEAD", "0 @I1@ INDI", "0 TRLR"]);
    expect(lines.some((line) => line.startsWith("2 NICK"))).toBe(false);
  });
});
