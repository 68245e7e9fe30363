// Figures for opening the family-tree screen of a profile with many trees, in
// Debian's chromium against a fresh ostravellium-serve: N generated trees of M
// people each are imported through the screen (the last one imported is the
// open tree, last in the stored order), then the page is opened at the
// screen's address, and the time from the navigation's start to the first
// painted frame showing a card of the open tree's chart is measured, with the
// time until the tree menu offers every tree; beside it, in the same run, the
// page opened at the dashboard, to its first painted frame showing the
// counters (the reference). Median of a few rounds. Prints the figures; it
// checks nothing.
//
//   node bench/familyTreeOpening.bench.mjs [trees=10] [people=4233] [rounds=3]
import { closeSharedBrowser, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { generatedGedcom } from "./generatedGedcom.mjs";
import { watchFirstPaint } from "./routerOpening.mjs";

const TREES = Number(process.argv[2] ?? 10);
const PEOPLE = Number(process.argv[3] ?? 4233);
const ROUNDS = Number(process.argv[4] ?? 3);
const INITIAL = "Bench-Installer-Password-5";
const PASSWORD = "Bench-Many-Trees-2026";
const WAIT = { timeout: 600000 };

/** What a frame must show for each address to count as open. */
const SHOWN = { "/dashboard": '[aria-label="Counters"]', "/family-tree": "g[data-person]" };

const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const serve = await startServe({ initialPassword: INITIAL });
const { page, close } = await openBrowser({ width: 1440, height: 900 });
try {
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  await page.goto(`${serve.origin}/family-tree`);
  await page.getByRole("button", { name: "Add the first person" }).waitFor(WAIT);
  const text = generatedGedcom(PEOPLE);
  for (let n = 1; n <= TREES; n += 1) {
    const named = text.replace("1 SOUR Generator", `1 SOUR Generator\r\n1 _TREE Generated ${n}`);
    await page
      .getByLabel("Import a family tree file")
      .setInputFiles({ name: `generated-${n}.ged`, mimeType: "text/plain", buffer: Buffer.from(named) });
    await page
      .getByRole("status")
      .filter({ hasText: `Generated ${n}` })
      .waitFor(WAIT);
    await page.getByRole("button", { name: "Dismiss message" }).click();
  }
  console.log(
    `${TREES} trees of ${PEOPLE} people imported (${TREES * PEOPLE} people); the open tree is the last of them`,
  );

  await page.addInitScript(watchFirstPaint, SHOWN);
  const figures = { dashboard: [], tree: [], allTrees: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    await page.goto(`${serve.origin}/dashboard`);
    figures.dashboard.push(await page.evaluate(() => window.__firstPaint));
    await page.goto(`${serve.origin}/family-tree`);
    figures.tree.push(await page.evaluate(() => window.__firstPaint));
    await page
      .getByLabel("Family tree", { exact: true })
      .locator("option")
      .nth(TREES)
      .waitFor({ state: "attached", ...WAIT });
    figures.allTrees.push(await page.evaluate(() => performance.now()));
  }
  console.log(
    `family-tree screen, first painted card of the open tree: median ${middle(figures.tree).toFixed(0)} ms after the navigation began (${figures.tree.map((ms) => ms.toFixed(0)).join(", ")})`,
  );
  console.log(`  every tree in the menu: median ${middle(figures.allTrees).toFixed(0)} ms`);
  console.log(
    `reference, the dashboard's first painted counters: median ${middle(figures.dashboard).toFixed(0)} ms (${figures.dashboard.map((ms) => ms.toFixed(0)).join(", ")})`,
  );
} catch (failure) {
  console.log(`failed: ${failure}\n${serve.stderr()}`);
} finally {
  await close();
  await closeSharedBrowser();
  await serve.stop();
}
