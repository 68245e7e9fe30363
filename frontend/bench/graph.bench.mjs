// Figures for the graph page with a large vault, in Debian's chromium against
// a fresh ostravellium-serve: a graph of N notes and L links (a ring with
// random chords) drawn and laid out until the simulation cools. The page's
// call for the graph is answered with the generated view, so the figures are
// the page's alone: how long the first drawing takes, how long the layout
// runs, and the gaps between painted frames while it runs (a gap well above
// 16.7 ms is a frame or more missed), with the main thread's long tasks; then
// the frame gaps while the settled graph is panned and zoomed with the mouse.
// Prints the figures; it checks nothing.
//
//   node bench/graph.bench.mjs [notes=2000] [links=10000]
import { join } from "node:path";
import { closeSharedBrowser, openBrowser, shots, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";

const NOTES = Number(process.argv[2] ?? 2000);
const LINKS = Number(process.argv[3] ?? 10000);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Graph-Password-22";

/** A seeded pseudo-random source, so every run draws the same graph. */
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

function generatedView(notes, links) {
  const next = random(24);
  const nodes = Array.from({ length: notes }, (_, i) => ({
    id: `n${i}`,
    title: `Note number ${i} with a longer title`,
    folder_id: null,
    tags: [],
    is_favorite: i % 17 === 0,
  }));
  const pairs = new Set();
  const edges = [];
  const add = (a, b) => {
    const key = a < b ? `${a}:${b}` : `${b}:${a}`;
    if (a === b || pairs.has(key)) return;
    pairs.add(key);
    edges.push({ source: `n${a}`, target: `n${b}` });
  };
  for (let i = 0; i < notes && edges.length < links; i += 1) add(i, (i + 1) % notes);
  while (edges.length < links) add(Math.floor(next() * notes), Math.floor(next() * notes));
  return { nodes, links: edges, total_nodes: notes, total_links: links };
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

const serve = await startServe({ initialPassword: INITIAL });
const browser = await openBrowser({ width: 1400, height: 900 });
try {
  const { page } = browser;
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  const view = JSON.stringify({ ok: generatedView(NOTES, LINKS) });
  await page.route("**/ipc/get_graph_view", (route) =>
    route.fulfill({ status: 200, contentType: "application/json", body: view }),
  );
  // The watcher: frame gaps, long tasks and the times the links were redrawn.
  await page.addInitScript(() => {
    const watch = { frames: [], longTasks: [], redraws: [], drawnAt: null };
    window.__graphBench = watch;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) watch.longTasks.push(entry.duration);
    }).observe({ type: "longtask", buffered: true });
    let last = null;
    const frame = (time) => {
      if (last !== null && watch.drawnAt !== null) watch.frames.push(time - last);
      last = time;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const redrawn = () => {
      watch.drawnAt ??= performance.now();
      watch.redraws.push(performance.now());
    };
    // An SVG drawing rewrites its links path; a canvas drawing clears its canvas once a repaint.
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target instanceof Element && change.target.getAttribute("data-graph") === "links") redrawn();
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["d"] });
    const clearRect = CanvasRenderingContext2D.prototype.clearRect;
    CanvasRenderingContext2D.prototype.clearRect = function (...area) {
      if (this.canvas.getAttribute("data-graph") === "links") redrawn();
      return clearRect.apply(this, area);
    };
  });
  const started = Date.now();
  await page.goto(`${serve.origin}/graph`);
  await page.waitForFunction(() => window.__graphBench.drawnAt !== null, null, { timeout: 120000 });
  const firstDrawn = Date.now() - started;
  // The layout has cooled once the links have not moved for two seconds.
  await page.waitForFunction(
    () => {
      const redraws = window.__graphBench.redraws;
      return redraws.length > 0 && performance.now() - redraws[redraws.length - 1] > 2000;
    },
    null,
    { timeout: 300000, polling: 250 },
  );
  const watch = await page.evaluate(() => {
    const w = window.__graphBench;
    const end = w.redraws[w.redraws.length - 1];
    return {
      frames: w.frames.slice(0, w.frames.length),
      longTasks: w.longTasks,
      ticks: w.redraws.length,
      layoutMs: end - w.drawnAt,
    };
  });
  await page.screenshot({ path: join(shots, `graph-${NOTES}-notes.png`) });
  // Then the user pans and zooms the settled graph with the mouse: the gaps between frames meanwhile.
  await page.evaluate(() => {
    window.__graphBench.frames = [];
  });
  const { width, height } = page.viewportSize();
  await page.mouse.move(width / 2, height / 2);
  for (let i = 0; i < 10; i += 1) await page.mouse.wheel(0, i < 5 ? -120 : 120);
  await page.mouse.move(40, 40);
  await page.mouse.down();
  for (let i = 1; i <= 20; i += 1) await page.mouse.move(40 + i * 15, 40 + i * 10);
  await page.mouse.up();
  const moving = await page.evaluate(() => window.__graphBench.frames.filter((gap) => gap > 0));
  const settling = watch.frames.filter((gap) => gap > 0).slice(0, Math.max(1, watch.ticks));
  const missed = settling.filter((gap) => gap > 34).length;
  console.log(`graph of ${NOTES} notes and ${LINKS} links`);
  console.log(`  from navigation to the first drawing: ${firstDrawn} ms`);
  console.log(`  layout: ${watch.ticks} redraws over ${Math.round(watch.layoutMs)} ms`);
  console.log(
    `  frame gaps while it settles: ${stats(settling)}; ${missed} of ${settling.length} gaps above two frames`,
  );
  console.log(
    `  frame gaps while panning and zooming: ${stats(moving)}; ${moving.filter((gap) => gap > 34).length} of ${moving.length} above two frames`,
  );
  console.log(
    `  long tasks (over 50 ms) on the main thread: ${watch.longTasks.length}` +
      (watch.longTasks.length ? `, longest ${Math.round(Math.max(...watch.longTasks))} ms` : ""),
  );
} finally {
  await browser.close();
  await closeSharedBrowser();
  await serve.stop();
}
