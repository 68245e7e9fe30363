import { describe, expect, it } from "vitest";
import { NOT_JSON } from "./jsonBackup";
import { LINE_TEXT_KEPT, NOTE_TEXT_KEPT, NOTHING_TO_TELL } from "./longTexts";
import { importedMessage, MAX_IMPORT_BYTES, readTreeFile, safeFileName, TOO_LARGE, type PickedFile } from "./treeFiles";
import { message, value } from "./testOutcomes";
import { family, person, treeOf } from "./testTrees";

function picked(name: string, content: string | Uint8Array, size?: number): PickedFile {
  const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
  return { name, size: size ?? bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer };
}

const GEDCOM = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Bell/\n0 TRLR\n";

describe("safeFileName", () => {
  it.each([
    ["M\u00fcller & Sons (1890)", "Mller Sons (1890)"],
    ["  a   b_c-d  ", "a b_c-d"],
    ["a\tb", "ab"],
    ["\u00e9\u00e9\u00e9", "family-tree"],
    ["../../etc/passwd", "etcpasswd"],
  ])("%j is saved as %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});

describe("readTreeFile", () => {
  it("refuses a file over 40 MB before reading it", async () => {
    const file = { name: "big.ged", size: MAX_IMPORT_BYTES + 1, arrayBuffer: () => Promise.reject(new Error("read")) };
    expect(message(await readTreeFile(file))).toBe(TOO_LARGE);
  });

  it("reads a .json name or a text beginning with { as a backup, anything else as GEDCOM", async () => {
    expect(message(await readTreeFile(picked("family.json", GEDCOM)))).toBe(NOT_JSON);
    expect(
      value(await readTreeFile(picked("family.ged", '  \n{"name":"Braced","people":[{"id":"a"}]}'))).tree.name,
    ).toBe("Braced");
    expect(value(await readTreeFile(picked("the.bells.ged", GEDCOM))).tree.name).toBe("the.bells");
    expect(value(await readTreeFile(picked(".ged", GEDCOM))).tree.name).toBe("Imported family tree");
  });

  it("reads bytes that are not UTF-8 as replacement characters and counts them, and drops a byte-order mark", async () => {
    const head = new TextEncoder().encode("\ufeff0 @I1@ INDI\n1 NAME Ren");
    const bytes = new Uint8Array([...head, 0xe9, 0xff, ...new TextEncoder().encode(" /Roux/\n1 NOTE \ufffd\n0 TRLR")]);
    const { tree, notes } = value(await readTreeFile(picked("latin.ged", bytes)));
    expect(tree.people[0]).toMatchObject({ given: "Ren\ufffd\ufffd", surname: "Roux", notes: "\ufffd" });
    expect(notes).toEqual({ shortened: 0, unreadable: 2, charset: "UTF-8" });
    expect(importedMessage(tree, notes)).toBe(
      "Imported 1 person and 0 families into \u201clatin\u201d. 2 letters of the file could not be read in its character set (UTF-8) and show as \u201c\ufffd\u201d.",
    );
  });
});

describe("importedMessage", () => {
  it.each([
    [1, 1, "Imported 1 person and 1 family into \u201cBells\u201d."],
    [2, 0, "Imported 2 people and 0 families into \u201cBells\u201d."],
  ])("%d people and %d families", (people, families, text) => {
    const tree = treeOf(
      Array.from({ length: people }, (_, n) => person(`p${n}`)),
      Array.from({ length: families }, (_, n) => family(`f${n}`, [])),
      [],
      { name: "Bells" },
    );
    expect(importedMessage(tree)).toBe(text);
  });

  it.each([
    [0, "Imported 1 person and 0 families into \u201cBells\u201d."],
    [
      1,
      "Imported 1 person and 0 families into \u201cBells\u201d. 1 text was too long to keep whole and cut short: names, places and dates to 4,000 characters, notes to 100,000.",
    ],
    [
      3,
      "Imported 1 person and 0 families into \u201cBells\u201d. 3 texts were too long to keep whole and cut short: names, places and dates to 4,000 characters, notes to 100,000.",
    ],
  ])("%d texts cut short", (shortened, text) => {
    expect(importedMessage(treeOf([person("p")], [], [], { name: "Bells" }), { ...NOTHING_TO_TELL, shortened })).toBe(
      text,
    );
  });
});

describe("readTreeFile and long texts", () => {
  it("cuts a GEDCOM file's overlong name and note and counts them; a JSON backup's texts stay whole", async () => {
    const name = "N".repeat(LINE_TEXT_KEPT + 5);
    const note = "w".repeat(NOTE_TEXT_KEPT + 1);
    const gedcom = `0 @I1@ INDI\n1 NAME ${name} /Long/\n1 NOTE ${note}\n2 CONC ${note}\n0 TRLR\n`;
    const read = value(await readTreeFile(picked("long.ged", gedcom)));
    expect(read.notes.shortened).toBe(2);
    expect(read.tree.people[0]).toMatchObject({
      given: name.slice(0, LINE_TEXT_KEPT),
      surname: "Long",
      notes: note.slice(0, NOTE_TEXT_KEPT),
    });
    const backup = value(
      await readTreeFile(
        picked("long.json", JSON.stringify({ tree: { name: "B", people: [{ id: "a", given: name }] } })),
      ),
    );
    expect(backup.notes.shortened).toBe(0);
    expect(backup.tree.people[0]!.given).toBe(name);
  });
});
