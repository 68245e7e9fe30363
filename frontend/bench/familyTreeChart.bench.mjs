// Figures for the family-tree chart with a large tree: a generated GEDCOM file
// of N people (2,000 by default) is imported through the screen, drawn in the
// Everyone layout, then panned by dragging and zoomed with the wheel. Prints
// how long each step took, the time from each pointer move or wheel turn to
// the next painted frame, and the page's long tasks; it checks nothing.
//
//   node bench/familyTreeChart.bench.mjs [people=2000]
import { closeSharedBrowser, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { generatedGedcom } from "./generatedGedcom.mjs";

const PEOPLE = Number(process.argv[2] ?? 2000);
const STEPS = 120;
const INITIAL = "Printed-By-The-Installer-2000";

const serve = await startServe({ initialPassword: INITIAL });
const { page } = await openBrowser({ width: 1440, height: 900 });
const figures = [];
const record = (what, ms) => figures.push([what, ms]);
const nextFrame = () =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));

try {
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: "Two-Thousand-Cards-2026" });
  await page.goto(`${serve.origin}/family-tree`);
  await page.getByRole("button", { name: "Add the first person" }).waitFor();
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => e.duration))).observe({
      type: "longtask",
      buffered: false,
    });
  });

  const text = generatedGedcom(PEOPLE);
  let started = performance.now();
  await page
    .getByLabel("Import a family tree file")
    .setInputFiles({ name: "generated.ged", mimeType: "text/plain", buffer: Buffer.from(text) });
  await page
    .getByRole("status")
    .filter({ hasText: /^Imported / })
    .waitFor({ timeout: 120000 });
  await page.locator("g[data-person]").first().waitFor({ timeout: 120000 });
  record("import through the screen and first chart (hourglass)", performance.now() - started);

  // The person panel would take a third of the width: close it.
  await page.getByRole("button", { name: "Close person" }).click();
  await page.getByLabel("Generations").selectOption("8");
  started = performance.now();
  await page.getByRole("button", { name: "Everyone", exact: true }).click();
  // The generator's last spouses marry into no family, so about two thirds of the people are connected.
  await page.waitForFunction((n) => document.querySelectorAll("g[data-person]").length >= n, Math.floor(PEOPLE * 0.6), {
    timeout: 120000,
  });
  await nextFrame();
  record("Everyone layout computed and drawn", performance.now() - started);
  const cards = await page.locator("g[data-person]").count();
  const longBefore = await page.evaluate(() => window.longTasks.length);

  const box = await page.getByRole("img", { name: "Family tree chart" }).boundingBox();
  const at = { x: box.x + 8, y: box.y + box.height - 8 };
  const steps = async (what, act) => {
    const times = [];
    for (let i = 0; i < STEPS; i += 1) {
      const t = performance.now();
      await act(i);
      await nextFrame();
      times.push(performance.now() - t);
    }
    times.sort((a, b) => a - b);
    const mean = times.reduce((s, v) => s + v, 0) / times.length;
    record(`${what}: mean per step`, mean);
    record(`${what}: 95th percentile`, times[Math.floor(times.length * 0.95)]);
    record(`${what}: slowest`, times[times.length - 1]);
  };

  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await steps("pan (pointer move to painted frame)", (i) => page.mouse.move(at.x + (i % 40) * 6, at.y - (i % 40) * 3));
  await page.mouse.up();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await steps("wheel zoom (turn to painted frame)", (i) => page.mouse.wheel(0, i % 20 < 10 ? -100 : 100));
  await steps("Zoom in / Zoom out buttons", (i) =>
    page.getByRole("button", { name: i % 2 ? "Zoom out" : "Zoom in" }).click(),
  );

  const longTasks = await page.evaluate((from) => window.longTasks.slice(from), longBefore);
  console.log(
    `${PEOPLE} people imported, ${cards} cards drawn in the Everyone layout (8 generations); ${STEPS} steps per movement`,
  );
  for (const [what, ms] of figures) console.log(`${what.padEnd(60)} ${ms.toFixed(1).padStart(9)} ms`);
  console.log(
    `long tasks (over 50 ms) while panning and zooming: ${longTasks.length}${longTasks.length ? `, longest ${Math.max(...longTasks).toFixed(0)} ms` : ""}`,
  );
} finally {
  await closeSharedBrowser();
  await serve.stop?.();
}
