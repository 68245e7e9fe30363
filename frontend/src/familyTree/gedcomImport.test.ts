import { describe, expect, it } from "vitest";
import { exportGedcom } from "./gedcomExport";
import { importGedcom, NO_FAMILY_RECORDS } from "./gedcomImport";
import type { FamilyTree } from "./records";
import { familiesAsChild, parentsOf } from "./relations";
import { EXPORT_DAY, shape, smithFamily } from "./testGedcom";
import { message, value } from "./testOutcomes";
import { person, treeOf } from "./testTrees";

/** A file as another program might write it: CR LF, a lone CR, a byte-order mark, lower-case tags, records and tags we do not read. */
const AWKWARD = [
  "\ufeff0 HEAD",
  "1 SOUR OtherProgram",
  "1 _TREE   Bell family  ",
  "1 CHAR UTF-8",
  "0 @SUB1@ SUBM",
  "1 NAME Somebody",
  "0 @N1@ NOTE A shared note",
  "0 @S1@ SOUR",
  "1 TITL Parish register",
  "1 AUTH St Mary",
  "1 _URL https://example.org/r",
  "1 NOTE Kept in the vestry",
  "0 @I1@ INDI",
  "1 NAME Thomas Henry /Bell/ Sr",
  "2 NICK Tom",
  "1 name Tommy /Bell/",
  "2 TYPE aka",
  "1 SEX m",
  "1 BIRT",
  "2 DATE 1 JAN 1850",
  "2 PLAC Hull",
  "1 BIRT",
  "2 DATE ABT 1851",
  "2 SOUR @S1@",
  "3 PAGE f. 3",
  "3 QUAY 0",
  "1 DEAT Y",
  "1 OCCU Cooper",
  "1 OCCU Publican",
  "2 DATE 1890",
  "1 BAPM",
  "2 DATE 1850",
  "1 EMIG",
  "2 PLAC Liverpool",
  "1 EVEN Y",
  "1 EVEN Sailed west",
  "1 EVEN",
  "2 TYPE Medal",
  "2 NOTE For bravery",
  "2 SOUR @S1@",
  "3 QUAY 3",
  "1 _MILT unknown tag",
  "2 DATE 1870",
  "1 NOTE First note, long line cut by the other program ",
  "2 CONC and continued",
  "2 CONT second line",
  "1 NOTE Second note",
  "1 SOUR @S1@",
  "2 QUAY 7",
  "1 SOUR An inline source with no record",
  "1 FAMS @F1@",
  "1 FAMC @F9@",
  "0 @I2@ INDI",
  "1 NAME Jane Ellen Cole",
  "1 NAME Jane /Grey/",
  "2 TYPE birth",
  "1 SEX F",
  "0 @I3@ INDI",
  "1 NAME Solo",
  "1 SEX Q",
  "1 FAMC @F1@",
  "2 PEDI Adopted",
  "0 @I4@ INDI",
  "1 NAME /Only Surname/",
  "2 GIVN Given",
  "1 FAMC @F1@",
  "2 _PEDI stepchild",
  "0 @F1@ FAM",
  "1 HUSB @I1@",
  "1 HUSB @I404@",
  "1 WIFE @I2@",
  "1 WIFE @I3@",
  "1 CHIL @I3@",
  "1 CHIL @I2@",
  "1 CHIL @I4@",
  "1 CHIL @I4@",
  "1 CHIL @I999@",
  "1 DIV",
  "2 PLAC York",
  "1 NOTE Family note",
  "0 @F2@ FAM",
  "1 WIFE @I2@",
  "1 HUSB @I4@",
  "1 MARR",
  "0 @F3@ FAM",
  "1 HUSB @I3@",
  "1 HUSB @I4@",
  "0 TRLR",
  "",
].join("\r\n");

describe("importGedcom", () => {
  it("reads a file from another program, skipping what it does not know", () => {
    const tree = value(importGedcom(AWKWARD.replace("1 SEX F\r\n", "1 SEX F\r"), "fallback"));
    expect(tree.name).toBe("Bell family");
    expect(tree.sources).toHaveLength(1);
    expect(tree.sources[0]).toMatchObject({
      title: "Parish register",
      author: "St Mary",
      url: "https://example.org/r",
      note: "Kept in the vestry",
    });
    const s1 = tree.sources[0]!.id;
    const [tom, jane, solo, given] = tree.people;
    expect(tree.people).toHaveLength(4);
    expect(tree.rootId).toBe(tom!.id);
    expect(tom).toMatchObject({
      given: "Thomas Henry",
      middle: "",
      surname: "Bell",
      nickname: "Tom",
      sex: "M",
      birth: { date: "ABT 1851", place: "" },
      living: false,
      occupation: "Cooper",
      notes: "First note, long line cut by the other program and continued\nsecond line\n\nSecond note",
    });
    expect(tom!.citations).toEqual([
      { sourceId: s1, page: "f. 3", confidence: "low" },
      { sourceId: s1, page: "", confidence: "normal" },
    ]);
    expect(
      tom!.events.map((fact) => [fact.type, fact.label, fact.date, fact.place, fact.note, fact.citations.length]),
    ).toEqual([
      ["occupation", "", "1890", "", "", 0],
      ["baptism", "", "1850", "", "", 0],
      ["immigration", "", "", "Liverpool", "", 0],
      ["other", "", "", "", "", 0],
      ["other", "Sailed west", "", "", "", 0],
      ["other", "Medal", "", "", "For bravery", 1],
    ]);
    expect(jane).toMatchObject({ given: "Jane Ellen", surname: "Cole", maiden: "Grey", sex: "F", living: true });
    expect(solo).toMatchObject({ given: "Solo", surname: "", sex: "U" });
    expect(given).toMatchObject({ given: "Given", surname: "Only Surname" });

    const [f1, f2, f3] = tree.families;
    expect(f1).toMatchObject({
      partners: [tom!.id, jane!.id],
      children: [solo!.id, given!.id],
      type: "partnership",
      notes: "Family note",
    });
    expect(f1!.divorce).toEqual({ date: "", place: "York" });
    expect(parentsOf(tree, solo!.id).map((p) => p.pedigree)).toEqual(["adopted", "adopted"]);
    expect(parentsOf(tree, given!.id).map((p) => p.pedigree)).toEqual(["step", "step"]);
    expect(f2).toMatchObject({ partners: [jane!.id, given!.id], type: "marriage", marriage: { date: "", place: "" } });
    expect(f3).toMatchObject({ partners: [solo!.id, given!.id], type: "partnership" });
    expect(familiesAsChild(tree, tom!.id)).toEqual([]);
  });

  it("keeps the blanks at either end of a CONC piece: they belong to the text", () => {
    const file = ["0 @I1@ INDI", "1 NOTE word ", "2 CONC  next", "2 CONT   indented", "0 TRLR"].join("\n");
    expect(value(importGedcom(file)).people[0]!.notes).toBe("word  next\n  indented");
  });

  it.each([
    ["a first line at level 1", "1 NAME x\n0 TRLR", "This is not a GEDCOM file: line 1 starts at level 1."],
    [
      "a level that jumps",
      "0 HEAD\n\n1 SOUR x\n   \n3 VERS 1\n0 TRLR",
      "This is not a GEDCOM file: line 5 jumps from level 1 to 3.",
    ],
    [
      "a line without a tag",
      "0 HEAD\n1 @X@\n0 TRLR",
      "This is not a GEDCOM file: line 2 does not start with a level and a tag.",
    ],
    [
      "a line without a level",
      "0 HEAD\nNAME x",
      "This is not a GEDCOM file: line 2 does not start with a level and a tag.",
    ],
    [
      "a tag run into its value",
      "0 HEAD\n1 NAME/x/",
      "This is not a GEDCOM file: line 2 does not start with a level and a tag.",
    ],
    ["a JSON text", '{"people": []}', "This is not a GEDCOM file: line 1 does not start with a level and a tag."],
    ["only a header and trailer", "0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n", NO_FAMILY_RECORDS],
    ["nothing at all", "", NO_FAMILY_RECORDS],
    ["a million line breaks", "\r\n".repeat(500000) + "\r".repeat(250000) + "\n".repeat(250000), NO_FAMILY_RECORDS],
  ])("refuses %s", (_, file, refusal) => {
    expect(message(importGedcom(file))).toBe(refusal);
  });

  it.each([
    [
      "given names without a surname, as the export writes them",
      ["1 NAME Mary Ann", "2 GIVN Mary Ann"],
      "Mary Ann",
      "",
    ],
    ["given names of another script without a surname", ["1 NAME أم كلثوم", "2 GIVN أم كلثوم"], "أم كلثوم", ""],
    [
      "no slashes and a GIVN line that ends where the surname begins",
      ["1 NAME John Henry Smith", "2 GIVN John Henry"],
      "John Henry",
      "Smith",
    ],
    [
      "no slashes and a GIVN line that is not the name's start",
      ["1 NAME Johnny Smith", "2 GIVN John"],
      "John",
      "Smith",
    ],
    ["no slashes and no GIVN line: the last word is the surname", ["1 NAME Jane Ellen Cole"], "Jane Ellen", "Cole"],
    ["slashes that hold no surname", ["1 NAME Mary Ann //", "2 GIVN Mary Ann"], "Mary Ann", ""],
  ])("reads the name of %s", (_, name, given, surname) => {
    const file = ["0 @I1@ INDI", ...name, "0 TRLR"].join("\n");
    expect(value(importGedcom(file)).people[0]).toMatchObject({ given, surname });
  });

  it("names the tree after the file when the header names none", () => {
    expect(value(importGedcom("0 @I1@ INDI\n0 TRLR", "  smiths ")).name).toBe("smiths");
    expect(value(importGedcom("0 @F1@ FAM\n0 TRLR", " ")).name).toBe("Imported family tree");
  });

  it("reads a file nested a hundred thousand levels deep without running out of stack", () => {
    const lines = ["0 @I1@ INDI"];
    for (let level = 1; level <= 100000; level += 1) lines.push(`${level} _DEEP`);
    expect(value(importGedcom(lines.join("\n"))).people).toHaveLength(1);
  });

  it("takes ids that name object members as plain cross-reference ids", () => {
    const file = [
      "0 @__proto__@ INDI",
      "1 NAME A",
      "0 @constructor@ INDI",
      "0 @toString@ FAM",
      "1 HUSB @__proto__@",
      "1 CHIL @constructor@",
      "1 CHIL @hasOwnProperty@",
      "0 TRLR",
    ].join("\n");
    const tree = value(importGedcom(file));
    expect(tree.families[0]!.partners).toEqual([tree.people[0]!.id]);
    expect(tree.families[0]!.children).toEqual([tree.people[1]!.id]);
  });
});

describe("GEDCOM round trips", () => {
  it("gives back what a file can hold after export and import", () => {
    const original = smithFamily();
    const back = value(importGedcom(exportGedcom(original, EXPORT_DAY)));
    const expected = {
      ...original,
      name: "The Smith family",
      rootId: "p1",
      families: original.families.map((f) =>
        f.id === "f2" ? { ...f, partners: ["p2", "p1"], type: "partnership" as const } : f,
      ),
      people: original.people.map((p) => ({
        ...p,
        given: [p.given, p.middle].filter(Boolean).join(" "),
        middle: "",
        photo: "",
        tags: [],
        occupation: p.occupation.replace("\r\n", " "),
      })),
    };
    expect(shape(back)).toEqual(shape(expected));
  });

  it("brings given names without a surname back without one", () => {
    const tree = treeOf([person("a", { given: "Mary", middle: "Ann" }), person("b", { given: "عبد الله" })]);
    const back = value(importGedcom(exportGedcom(tree, EXPORT_DAY))).people;
    expect(back.map((p) => [p.given, p.surname])).toEqual([
      ["Mary Ann", ""],
      ["عبد الله", ""],
    ]);
  });

  it("brings a marriage without date or place back as a marriage", () => {
    const tree = treeOf(
      [person("a", { sex: "M" }), person("b", { sex: "F" })],
      [{ ...smithFamily().families[1]!, partners: ["a", "b"], children: [], type: "marriage" }],
    );
    expect(exportGedcom(tree)).toContain("1 WIFE @I2@\n1 MARR\n0 TRLR");
    expect(value(importGedcom(exportGedcom(tree))).families[0]!.type).toBe("marriage");
  });

  it("imports, exports and imports a file from another program to the same tree and the same text", () => {
    const first = value(importGedcom(AWKWARD));
    const text = exportGedcom(first, EXPORT_DAY);
    const second = value(importGedcom(text));
    expect(shape(second)).toEqual(shape(first));
    expect(exportGedcom(second, EXPORT_DAY)).toBe(text);
  });

  it("keeps a long note whole, blanks at the cuts and characters beyond the first plane included", () => {
    const notes = `${"x".repeat(199)} ${"y".repeat(198)}  \u{1F333}${"z".repeat(300)}\n  indented line`;
    const note = ` ${notes} `;
    const tree = treeOf([
      person("p", {
        notes,
        events: [{ id: "e", type: "census", label: "", date: "", place: "", note, citations: [] }],
      }),
    ]);
    const back = value(importGedcom(exportGedcom(tree)));
    expect(back.people[0]!.notes).toBe(notes);
    expect(back.people[0]!.events[0]!.note).toBe(note);
  });
});

describe("shared notes", () => {
  /** A file whose person, fact, family and source each cite the note by `reference`, with `records` before the trailer. */
  const citing = (reference: string, records: string[]) =>
    [
      "0 HEAD",
      "0 @S1@ SOUR",
      "1 TITL Letters",
      `1 NOTE ${reference}`,
      "0 @I1@ INDI",
      "1 NAME Martha /Reed/",
      "1 RESI",
      `2 NOTE ${reference}`,
      `1 NOTE ${reference}`,
      "1 FAMS @F1@",
      "0 @F1@ FAM",
      "1 WIFE @I1@",
      `1 NOTE ${reference}`,
      ...records,
      "0 TRLR",
      "",
    ].join("\n");
  const notesOf = (tree: FamilyTree) => [
    tree.people[0]!.notes,
    tree.people[0]!.events[0]!.note,
    tree.families[0]!.notes,
    tree.sources[0]!.note,
  ];

  it.each([
    [
      "a pointer to a shared record takes its text",
      citing("@N4@", ["0 @N4@ NOTE But Aunt Martha still keeps the original!"]),
      "But Aunt Martha still keeps the original!",
    ],
    ["a pointer to no record keeps its own text", citing("@N9@", ["0 @N4@ NOTE Another note"]), "@N9@"],
    [
      "a shared record's CONC and CONT lines are its text",
      citing("@N4@", [
        "0 @N4@ NOTE First line, cut by the",
        "1 CONC  other program",
        "1 CONT second line",
        "1 CHAN",
        "2 DATE 1 JAN 2020",
      ]),
      "First line, cut by the other program\nsecond line",
    ],
    [
      "a text beginning with @, escaped as @@, is no pointer",
      citing("@@N4@ is the note's name", ["0 @N4@ NOTE Not this one"]),
      "@N4@ is the note's name",
    ],
  ])("%s, under a person, a fact, a family and a source", (_, file, text) => {
    const tree = value(importGedcom(file));
    expect(notesOf(tree)).toEqual([text, text, text, text]);
    // Written back, the text is the file's own and comes back the same.
    const written = exportGedcom(tree, EXPORT_DAY);
    expect(notesOf(value(importGedcom(written)))).toEqual([text, text, text, text]);
    const defined = new Set(written.split("\n").flatMap((line) => /^0 (@[^@]+@) /.exec(line)?.slice(1) ?? []));
    const pointers = written.split("\n").flatMap((line) => /^\d+ \w+ (@[^@]+@)$/.exec(line)?.slice(1) ?? []);
    expect(pointers.filter((pointer) => !defined.has(pointer))).toEqual([]);
  });

  it("a name, place or note beginning with @ is written with the @ doubled and read back whole", () => {
    const tree = treeOf([person("p", { given: "@Home", birth: { date: "", place: "@N1@" }, notes: "@N2@\n@N3@" })]);
    const written = exportGedcom(tree, EXPORT_DAY);
    expect(written).toContain("1 NAME @@Home\n");
    expect(written).toContain("2 PLAC @@N1@@\n");
    expect(written).toContain("1 NOTE @@N2@@\n2 CONT @@N3@@\n");
    expect(value(importGedcom(written)).people[0]).toMatchObject({
      given: "@Home",
      birth: { place: "@N1@" },
      notes: "@N2@\n@N3@",
    });
  });

  it("writes every @ of a value as @@ and reads every @@ back as one @, a date's calendar escape kept", () => {
    const note = "@@@@ has four @ characters,\nand a@b one";
    const tree = treeOf([
      person("p", {
        given: "Ann@Home",
        birth: { date: "@#DJULIAN@ 1 JAN 1700", place: "@ the inn @" },
        notes: note,
        events: [{ id: "e", type: "other", label: "x@y", date: "", place: "", note: "@", citations: [] }],
      }),
    ]);
    const written = exportGedcom(tree, EXPORT_DAY).split("\n");
    expect(written).toEqual(
      expect.arrayContaining([
        "1 NAME Ann@@Home",
        "2 DATE @#DJULIAN@ 1 JAN 1700",
        "2 PLAC @@ the inn @@",
        "1 NOTE @@@@@@@@ has four @@ characters,",
        "2 CONT and a@@b one",
        "2 TYPE x@@y",
        "2 NOTE @@",
      ]),
    );
    // A reader that halves every "@@" gets each text back whole.
    const back = value(importGedcom(written.join("\n"))).people[0]!;
    expect(back).toMatchObject({
      given: "Ann@Home",
      birth: { date: "@#DJULIAN@ 1 JAN 1700", place: "@ the inn @" },
      notes: note,
    });
    expect(back.events[0]).toMatchObject({ label: "x@y", note: "@" });
  });

  it("reads @@ as @ anywhere in a value another program wrote", () => {
    const tree = value(
      importGedcom("0 @I1@ INDI\n1 NAME a@@b /c@@@@d/\n1 NOTE mail me@@home, @@@@ twice\n2 CONC @@end\n0 TRLR"),
    );
    expect(tree.people[0]).toMatchObject({ given: "a@b", surname: "c@@d", notes: "mail me@home, @@ twice@end" });
  });
});
