// Files of the tests' own in each character set, read, written back as our
// GEDCOM and read again with no letter lost. With GEDCOM_CHARSET_FILES set to
// a folder, each set's file and its export are left there, so another
// genealogy program can be shown them too.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { exportGedcom } from "./gedcomExport";
import { importGedcom } from "./gedcomImport";
import type { FamilyTree } from "./records";
import { fixtureBytes, fixturePeople, fixtureText, type FixturePerson, type FixtureSet } from "./testCharsetFiles";
import { value } from "./testOutcomes";
import { readTreeFile } from "./treeFiles";

const shape = (tree: FamilyTree) =>
  tree.people.map(({ given, surname, birth, notes }) => ({ given, surname, place: birth.place, note: notes }));
const expected = (people: readonly FixturePerson[]) =>
  people.map(({ given, surname, place, note }) => ({ given, surname, place, note }));

describe("files in other character sets, read and written back", () => {
  it.each<[FixtureSet, number]>([
    ["ANSEL", 300],
    ["ANSI", 120],
    ["IBMPC", 120],
    ["UNICODE", 120],
  ])("%s: %d people arrive whole and leave whole", async (set, count) => {
    const people = fixturePeople(set, count);
    const bytes = fixtureBytes(set, fixtureText(set, people));
    const file = { name: `${set}.ged`, size: bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer };
    const { tree, notes } = value(await readTreeFile(file));
    expect(notes.unreadable).toBe(0);
    expect(shape(tree)).toEqual(expected(people));
    expect(tree.families).toHaveLength(Math.floor(count / 3));
    // Some letters of each set are outside ASCII, or the file proves nothing.
    expect(people.some(({ given }) => /[^\x00-\x7f]/.test(given))).toBe(true);

    const exported = exportGedcom(tree, new Date("2026-12-18T00:00:00Z"));
    expect(shape(value(importGedcom(exported)))).toEqual(expected(people));

    const folder = process.env.GEDCOM_CHARSET_FILES;
    if (folder) {
      mkdirSync(folder, { recursive: true });
      writeFileSync(join(folder, `${set}.ged`), bytes);
      writeFileSync(join(folder, `${set}-exported.ged`), exported);
      writeFileSync(join(folder, `${set}-expected.json`), JSON.stringify(expected(people)));
    }
  });
});
