// Figures for a large family tree: a generated GEDCOM file of N people
// (50,000 by default) is imported, then every report, search and sort runs
// over it, with the exports, the JSON backup and the store's reading of a
// stored tree, and a few edits. Then the same file is imported through the
// screen, in Debian's chromium against a fresh ostravellium-serve, and the
// gaps between the page's painted frames are measured: while the file is
// read and stored, while the imported tree is drawn in the list and chart,
// while the People tab draws and then each of the Families, Timeline, Places
// and Statistics tabs (Places after Timeline, so the timeline's rows are taken down),
// while the Families tab is scrolled,
// while the relative picker opens on a person, and while the page reloads the
// tree. Prints
// the time of each step and the frame gaps; it checks nothing.
//
//   node bench/familyTree.bench.mjs [people=50000] [--page-only]
import { performance } from "node:perf_hooks";
import { bundleSources } from "../tests/browser/bundle.mjs";
import { closeSharedBrowser, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { generatedGedcom } from "./generatedGedcom.mjs";

const PEOPLE = Number(process.argv.slice(2).find((arg) => /^\d+$/.test(arg)) ?? 50000);
const PAGE_ONLY = process.argv.includes("--page-only");

async function logicFigures() {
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
  for (const order of ["name", "birth", "death", "recent"])
    timed(`sortPeople: ${order}`, () => ft.sortPeople(tree.people, order));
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
}

/** The gaps between painted frames while `during` runs, from a watcher the page keeps. */
async function frameGaps(page, during) {
  await page.evaluate(() => {
    window.__gaps = [];
    window.__watching = true;
    let last = null;
    const frame = (time) => {
      if (!window.__watching) return;
      if (last !== null) window.__gaps.push(time - last);
      last = time;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const started = performance.now();
  await during();
  const took = performance.now() - started;
  const gaps = await page.evaluate(() => {
    window.__watching = false;
    return window.__gaps;
  });
  const sorted = [...gaps].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
  return {
    took,
    frames: gaps.length,
    longest: sorted[sorted.length - 1] ?? 0,
    p95: at(0.95),
    over100: gaps.filter((gap) => gap > 100).length,
  };
}

async function pageFigures() {
  const INITIAL = "Bench-Installer-Password-7";
  const serve = await startServe({ initialPassword: INITIAL });
  const { page } = await openBrowser({ width: 1440, height: 900 });
  const rows = [];
  const WAIT = { timeout: 600000 };
  try {
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: "Bench-Family-Trees-2026" });
    await page.goto(`${serve.origin}/family-tree`);
    await page.getByRole("button", { name: "Add the first person" }).waitFor(WAIT);
    const text = generatedGedcom(PEOPLE);
    let sawProgress = false;
    // The driver builds the file in the page from its bytes on the page's thread (a second or more
    // at 50,000 people): that is the driver's cost, so the frames are watched from the moment the
    // page holds the file and the import has begun.
    await page
      .getByLabel("Import a family tree file")
      .setInputFiles({ name: "generated.ged", mimeType: "text/plain", buffer: Buffer.from(text) });
    rows.push([
      "import: file chosen to Imported, list and chart drawn",
      await frameGaps(page, async () => {
        sawProgress = await page
          .getByRole("progressbar")
          .first()
          .waitFor({ timeout: 5000 })
          .then(
            () => true,
            () => false,
          );
        await page
          .getByRole("status")
          .filter({ hasText: /^Imported / })
          .waitFor(WAIT);
        await page.locator("g[data-person]").first().waitFor(WAIT);
        await page
          .getByLabel("People shown")
          .filter({ hasText: `${PEOPLE} of ${PEOPLE}` })
          .waitFor(WAIT);
      }),
    ]);
    rows.push([
      "People tab drawn",
      await frameGaps(page, async () => {
        await page.getByRole("tab", { name: "People" }).click();
        await page.getByRole("row").nth(2).waitFor(WAIT);
      }),
    ]);
    // Each list tab beside the People tab: its first rows drawn, the tab before it taken down.
    for (const [tab, drawn] of [
      ["Families", () => page.getByRole("article").first()],
      ["Timeline", () => page.getByRole("list", { name: "Dated facts" }).getByRole("listitem").first()],
      ["Places", () => page.getByRole("list", { name: "Places" }).getByRole("heading").first()],
      ["Statistics", () => page.getByRole("region", { name: "Records" })],
    ]) {
      rows.push([
        `${tab} tab drawn`,
        await frameGaps(page, async () => {
          await page.getByRole("tab", { name: tab }).click();
          await drawn().waitFor(WAIT);
        }),
      ]);
    }
    // The Families tab scrolled as a person does: wheel turns over its cards, then a drag of its bar far down.
    await page.getByRole("tab", { name: "Families" }).click();
    await page.getByRole("article").first().waitFor(WAIT);
    const cards = await page.getByRole("article").first().boundingBox();
    await page.mouse.move(cards.x + cards.width / 2, cards.y + cards.height / 2);
    rows.push([
      "Families tab scrolled (30 wheel turns, then 10 jumps of its bar)",
      await frameGaps(page, async () => {
        for (let turn = 0; turn < 30; turn += 1) {
          await page.mouse.wheel(0, 300);
          await page.waitForTimeout(50);
        }
        for (let jump = 1; jump <= 10; jump += 1) {
          await page.evaluate((share) => {
            let scroller = document.querySelector("article");
            while (scroller && getComputedStyle(scroller).overflowY !== "auto") scroller = scroller.parentElement;
            scroller.scrollTop = (scroller.scrollHeight - scroller.clientHeight) * share;
          }, jump / 10);
          await page.waitForTimeout(100);
        }
      }),
    ]);
    rows.push([
      "Chart tab drawn again",
      await frameGaps(page, async () => {
        await page.getByRole("tab", { name: "Chart" }).click();
        await page.locator("g[data-person]").first().waitFor(WAIT);
      }),
    ]);
    rows.push([
      "person panel opened on a card",
      await frameGaps(page, async () => {
        await page.locator("g[data-person]").first().click();
        await page.getByRole("button", { name: "Close person" }).waitFor(WAIT);
      }),
    ]);
    rows.push([
      "relative picker opened (+ Child, the people to link drawn)",
      await frameGaps(page, async () => {
        await page
          .getByRole("complementary", { name: /^Person / })
          .getByRole("tab", { name: "Relations" })
          .click();
        await page.getByRole("button", { name: "+ Child" }).click();
        await page.getByRole("listbox", { name: "Person to link" }).getByRole("option").first().waitFor(WAIT);
      }),
    ]);
    // A reload starts a new page: the watcher is put in before the page's own scripts run.
    await page.addInitScript(() => {
      window.__gaps = [];
      window.__watching = true;
      let last = null;
      const frame = (time) => {
        if (!window.__watching) return;
        if (last !== null) window.__gaps.push(time - last);
        last = time;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    const reloaded = performance.now();
    await page.reload();
    await page
      .getByLabel("People shown")
      .filter({ hasText: `${PEOPLE} of ${PEOPLE}` })
      .waitFor(WAIT);
    await page.locator("g[data-person]").first().waitFor(WAIT);
    const gaps = await page.evaluate(() => window.__gaps.slice(1));
    const sorted = [...gaps].sort((a, b) => a - b);
    rows.push([
      "reload: the stored tree read and drawn (after the first frame)",
      {
        took: performance.now() - reloaded,
        frames: gaps.length,
        longest: sorted.at(-1) ?? 0,
        p95: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
        over100: gaps.filter((gap) => gap > 100).length,
      },
    ]);
    console.log(`\nthrough the screen, ${PEOPLE} people (progress shown: ${sawProgress ? "yes" : "no"})`);
    for (const [what, f] of rows) {
      console.log(
        `${what.padEnd(60)} ${(f.took / 1000).toFixed(1).padStart(6)} s; ${f.frames} frames, longest gap ${f.longest.toFixed(0)} ms, p95 ${f.p95.toFixed(0)} ms, ${f.over100} over 100 ms`,
      );
    }
  } finally {
    await closeSharedBrowser();
    await serve.stop();
  }
}

if (!PAGE_ONLY) await logicFigures();
await pageFigures();
