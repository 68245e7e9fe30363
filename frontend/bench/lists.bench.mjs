// Figures for the two long lists, in Debian's chromium against a fresh
// ostravellium-serve: the all-notes screen over N notes and the collection
// table over N items. For each: the time from opening the screen (a click in
// the sidebar) to the first painted row, the rows in the page's DOM, and the
// time from a scroll to its painted frame while scrolling through the list.
// Prints the figures; it checks nothing.
//
//   node bench/lists.bench.mjs [rows=10000] [scrolls=40]
import { closeSharedBrowser, invokeBackEnd, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";

const ROWS = Number(process.argv[2] ?? 10000);
const SCROLLS = Number(process.argv[3] ?? 40);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Lister-Password-22";
const PARALLEL = 4;

async function inParallel(count, make) {
  let next = 0;
  const worker = async () => {
    while (next < count) {
      const i = next++;
      await make(i);
      if ((i + 1) % 2000 === 0) console.log(`  ${i + 1} of ${count}`);
    }
  };
  await Promise.all(Array.from({ length: PARALLEL }, worker));
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

/** Clicks the sidebar entry and answers the time until a frame showing `rowSelector` was painted. */
async function firstPaint(page, label, rowSelector) {
  await page.evaluate((selector) => {
    window.__firstPaint = new Promise((done) => {
      const started = performance.now();
      const look = () => {
        if (document.querySelector(selector)) {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done(performance.now() - started);
          channel.port2.postMessage(null);
        } else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
  }, rowSelector);
  await page.getByRole("navigation", { name: "Features" }).getByRole("button", { name: new RegExp(`^${label}`) }).click();
  return page.evaluate(() => window.__firstPaint);
}

/** Scrolls the list's scroller down in steps; each step's time from the scroll to its painted frame. */
async function scrollFigures(page, scrollerSelector, rowSelector) {
  return page.evaluate(
    async ({ scrollerSelector, rowSelector, steps }) => {
      const scroller = document.querySelector(scrollerSelector);
      const times = [];
      const rows = [];
      for (let i = 1; i <= steps; i += 1) {
        const started = performance.now();
        scroller.scrollTop = (scroller.scrollHeight - scroller.clientHeight) * (i / steps);
        await new Promise((done) =>
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = done;
            channel.port2.postMessage(null);
          }),
        );
        times.push(performance.now() - started);
        rows.push(document.querySelectorAll(rowSelector).length);
      }
      return { times, rows: Math.max(...rows) };
    },
    { scrollerSelector, rowSelector, steps: SCROLLS },
  );
}

const serve = await startServe({ initialPassword: INITIAL });
const { page, close } = await openBrowser({ width: 1400, height: 900 });
try {
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  console.log(`seeding ${ROWS} notes and ${ROWS} collection items...`);
  await inParallel(ROWS, (i) => invokeBackEnd(serve, "create_document", { title: `Note ${i} of the long list`, folderId: null, templateId: "empty" }));
  const collection = await invokeBackEnd(serve, "create_collection", { name: "Long table", description: null });
  await inParallel(ROWS, (i) =>
    invokeBackEnd(serve, "create_collection_item", {
      collectionId: collection.id,
      values: { Title: `Item ${i}`, Status: ["Not started", "In progress", "Done"][i % 3], Date: "2025-01-02", Notes: `row ${i}` },
    }),
  );
  await page.reload();
  await page.getByRole("navigation", { name: "Features" }).waitFor();

  const notesPaint = await firstPaint(page, "All notes", "[data-note]");
  await page.getByText(`${ROWS} shown · 0 selected`).waitFor({ timeout: 120000 });
  const notesScroll = await scrollFigures(page, "[data-scroller=notes]", "[data-note]");
  console.log(`all notes, ${ROWS} notes: first painted row ${notesPaint.toFixed(0)} ms; scroll to paint ${stats(notesScroll.times)}; at most ${notesScroll.rows} rows in the DOM`);

  const galleryPaint = await firstPaint(page, "Collections", "[data-item]");
  const tablePaint = await page.evaluate(() => {
    const started = performance.now();
    return new Promise((done) => {
      const look = () => {
        if (document.querySelector("[data-view=list] [data-item]")) {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done(performance.now() - started);
          channel.port2.postMessage(null);
        } else requestAnimationFrame(look);
      };
      [...document.querySelectorAll("button")].find((button) => button.getAttribute("aria-label") === "Table View").click();
      requestAnimationFrame(look);
    });
  });
  const tableScroll = await scrollFigures(page, "[data-view=list]", "[data-view=list] [data-item]");
  console.log(`collection, ${ROWS} items: first painted gallery card ${galleryPaint.toFixed(0)} ms; switch to the table, first painted row ${tablePaint.toFixed(0)} ms; table scroll to paint ${stats(tableScroll.times)}; at most ${tableScroll.rows} rows in the DOM`);
} catch (failure) {
  console.log(`failed: ${failure}\n${serve.stderr()}`);
} finally {
  await close();
  await closeSharedBrowser();
  await serve.stop();
}
