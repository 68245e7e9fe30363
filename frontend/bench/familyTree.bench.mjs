// Figures for a large family tree: a generated GEDCOM file of N people
// (50,000 by default) is imported, then every report, search and sort runs
// over it, with the exports, the JSON backup and the store's reading of a
// stored tree, and a few edits. Prints the time of each step; it checks
// nothing.
//
//   node bench/familyTree.bench.mjs [people=50000]
import { performance } from "node:perf_hooks";
import { bundleSources } from "../tests/browser/bundle.mjs";

const PEOPLE = Number(process.argv[2] ?? 50000);

const code = await bundleSources(
  {
    "familyTree/gedcomImport.ts": ["importGedcom"],
    "familyTree/gedcomExport.ts": ["exportGedcom"],
    "familyTree/jsonBackup.ts": ["exportJsonBackup", "importJsonBackup"],
    "familyTree/normaliseTree.ts": ["normaliseTree"],
    "familyTree/search.ts": ["searchPeople", "sortPeople"],
    "familyTree/places.ts": ["collectPlaces"],
    "familyTree/timeline.ts": ["buildTimeline"],
    "familyTree/statistics.ts": ["treeStatistics"],
    "familyTree/relations.ts": ["generationMap", "parentsOf", "childrenOf", "siblingsOf", "isAncestor"],
    "familyTree/editOperations.ts": ["createPerson", "linkParent", "deletePerson", "updatePerson"],
  },
  { format: "es" },
);
const ft = await import(`data:text/javascript;base64,${Buffer.from(code).toString("base64")}`);

const PLACES = Array.from({ length: 800 }, (_, n) => `Parish ${n}, County ${n % 40}`);
const SURNAMES = Array.from({ length: 1500 }, (_, n) => `Surname${n.toString(36)}`);
const GIVEN = ["Mary", "John", "Ann", "William", "Elizabeth", "Thomas", "Sarah", "James", "Jane", "George"];

/**
 * A connected tree as another program would write it: a founding couple;
 * every child marries someone from outside and has three children, until
 * the people run out. Dates, places, facts, notes and citations on each.
 */
function generatedGedcom(count) {
  const lines = ["0 HEAD", "1 SOUR Generator", "1 CHAR UTF-8"];
  for (let s = 1; s <= 200; s += 1) lines.push(`0 @S${s}@ SOUR`, `1 TITL Register ${s}`, `1 AUTH Parish ${s}`);
  const people = [];
  const families = [];
  const person = (year, sex, famc) => {
    const n = people.length + 1;
    people.push({ n, year, sex, famc, fams: [] });
    return people[n - 1];
  };
  const couples = [[person(1700, "M", null), person(1702, "F", null)]];
  for (let next = 0; next < couples.length && people.length < count; next += 1) {
    const [a, b] = couples[next];
    const f = families.length + 1;
    const children = [];
    for (let c = 0; c < 3 && people.length < count; c += 1) {
      const child = person(a.year + 25 + c * 2, c % 2 ? "F" : "M", f);
      children.push(child);
      if (people.length < count) {
        const spouse = person(child.year + 1, c % 2 ? "M" : "F", null);
        couples.push(c % 2 ? [spouse, child] : [child, spouse]);
      }
    }
    families.push({ f, partners: [a, b], children });
    a.fams.push(f);
    b.fams.push(f);
  }
  for (const p of people) {
    const surname = SURNAMES[p.n % SURNAMES.length];
    lines.push(`0 @I${p.n}@ INDI`, `1 NAME ${GIVEN[p.n % GIVEN.length]} /${surname}/`, `1 SEX ${p.sex}`);
    lines.push("1 BIRT", `2 DATE ABT ${p.year}`, `2 PLAC ${PLACES[p.n % PLACES.length]}`, `2 SOUR @S${(p.n % 200) + 1}@`, "3 PAGE p. 4", "3 QUAY 2");
    if (p.year < 1930) lines.push("1 DEAT", `2 DATE ${p.year + 40 + (p.n % 45)}`, `2 PLAC ${PLACES[(p.n * 7) % PLACES.length]}`);
    lines.push("1 RESI", `2 DATE ${p.year + 20}`, `2 PLAC ${PLACES[(p.n * 3) % PLACES.length]}`);
    if (p.n % 3 === 0) lines.push("1 OCCU Labourer", "2 DATE 1881", "1 CENS", "2 DATE 1881", `2 PLAC ${PLACES[(p.n * 5) % PLACES.length]}`);
    if (p.n % 4 === 0) lines.push(`1 NOTE Person ${p.n} was found in the ${surname} papers, letter ${p.n % 97}`, "2 CONT with a second line", "2 CONC  that goes on.");
    for (const f of p.fams) lines.push(`1 FAMS @F${f}@`);
    if (p.famc) lines.push(`1 FAMC @F${p.famc}@`);
  }
  for (const { f, partners, children } of families) {
    lines.push(`0 @F${f}@ FAM`, `1 HUSB @I${partners[0].n}@`, `1 WIFE @I${partners[1].n}@`);
    for (const child of children) lines.push(`1 CHIL @I${child.n}@`);
    lines.push("1 MARR", `2 DATE ${partners[0].year + 22}`, `2 PLAC ${PLACES[f % PLACES.length]}`);
  }
  lines.push("0 TRLR");
  return lines.join("\r\n");
}

const figures = [];
function timed(what, run) {
  const started = performance.now();
  const result = run();
  figures.push([what, performance.now() - started]);
  return result;
}

const text = timed("generate the GEDCOM file", () => generatedGedcom(PEOPLE));
const imported = timed("importGedcom", () => ft.importGedcom(text, "Generated"));
if (!imported.ok) throw new Error(imported.message);
const tree = imported.value;
const someone = tree.people[Math.floor(tree.people.length * 0.9)];

timed("searchPeople: one word (surname)", () => ft.searchPeople(tree, "surname1a"));
timed("searchPeople: again, texts known", () => ft.searchPeople(tree, "surname1a"));
timed("searchPeople: three words", () => ft.searchPeople(tree, "mary parish 1881"));
timed("searchPeople: no match", () => ft.searchPeople(tree, "zzzz-nobody"));
for (const order of ["name", "birth", "death", "recent"]) timed(`sortPeople: ${order}`, () => ft.sortPeople(tree.people, order));
const places = timed("collectPlaces", () => ft.collectPlaces(tree));
const timeline = timed("buildTimeline", () => ft.buildTimeline(tree));
const stats = timed("treeStatistics", () => ft.treeStatistics(tree));
timed("generationMap from the root", () => ft.generationMap(tree, tree.rootId));
timed("relations of one person (parents, children, siblings)", () => {
  ft.parentsOf(tree, someone.id);
  ft.childrenOf(tree, someone.id);
  ft.siblingsOf(tree, someone.id);
});
timed("isAncestor: the root of a far descendant", () => ft.isAncestor(tree, tree.rootId, someone.id));
const gedcom = timed("exportGedcom", () => ft.exportGedcom(tree));
const backup = timed("exportJsonBackup", () => ft.exportJsonBackup(tree));
timed("importJsonBackup", () => ft.importJsonBackup(backup));
const storedText = JSON.stringify({ trees: [tree], activeId: tree.id });
timed("store reading: JSON.parse and normaliseTree", () => ft.normaliseTree(JSON.parse(storedText).trees[0]));
timed("store writing: JSON.stringify", () => JSON.stringify({ trees: [tree], activeId: tree.id }));
let edited = tree;
timed("edit: createPerson", () => {
  edited = ft.createPerson(edited, { given: "New" }).value.tree;
});
const added = edited.people[edited.people.length - 1];
timed("edit: linkParent (loop check and first query of the new tree)", () => {
  edited = ft.linkParent(edited, someone.id, added.id).value ?? edited;
});
timed("edit: updatePerson", () => ft.updatePerson(edited, someone.id, { occupation: "Miller" }));
timed("edit: deletePerson", () => ft.deletePerson(edited, someone.id));

console.log(
  `${tree.people.length} people, ${tree.families.length} families, ${tree.sources.length} sources; ` +
    `GEDCOM ${(text.length / 1e6).toFixed(1)} MB in, ${(gedcom.length / 1e6).toFixed(1)} MB out; backup ${(backup.length / 1e6).toFixed(1)} MB; ` +
    `${places.length} places, ${timeline.length} timeline rows, ${stats.generations} generations, completeness ${stats.completeness}%`,
);
for (const [what, ms] of figures) console.log(`${what.padEnd(60)} ${ms.toFixed(1).padStart(8)} ms`);
