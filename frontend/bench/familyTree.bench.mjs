// Figures for a large family tree: a generated GEDCOM file of N people
// (50,000 by default) is imported, then every report, search and sort runs
// over it, with the exports, the JSON backup and the store's reading of a
// stored tree, and a few edits. Prints the time of each step; it checks
// nothing.
//
//   node bench/familyTree.bench.mjs [people=50000]
import { performance } from "node:perf_hooks";
import { bundleSources } from "../tests/browser/bundle.mjs";
import { generatedGedcom } from "./generatedGedcom.mjs";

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
