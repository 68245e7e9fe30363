// Figures for the two long lists, in Debian's chromium against a fresh
// ostravellium-serve: the all-notes screen over N notes and the collection
// table over M items. For the notes: the time from opening the page at the
// screen's address to the first painted row, with the list calls' share of
// it; the same from a click in the sidebar; the rows in the page's DOM; and
// the time from a scroll to its painted frame while scrolling through the
// list, beside the same scroll of a plain scroller as tall as the list (the
// reference: what a frame costs with no rows to draw); on a fresh page,
// three visits from the sidebar; and keys typed into the title filter while
// the list still loads, beside the same keys once it has settled. For the collection:
// the first painted card and row, and its table's scroll. Prints the
// figures; it checks nothing.
//
//   node bench/lists.bench.mjs [notes=10000] [scrolls=40] [items=notes] [noteBytes=4500]
//
// The notes are written straight into the database (bench/seedNotes.mjs),
// one in twenty a favourite as in a vault in real use, so the sidebar's
// favourites are on the screen whose scroll is measured; each note holds
// about `noteBytes` of text in the content the list's reply carries, as a
// written note does, so the keys typed while the list loads meet a reply of
// a real vault's size;
// the collection items go through the commands, so `items=0` skips the
// collection at 100,000 notes.
import { closeSharedBrowser, invokeBackEnd, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { watchFirstPaint } from "./routerOpening.mjs";
import { seedNotes } from "./seedNotes.mjs";

const ROWS = Number(process.argv[2] ?? 10000);
const SCROLLS = Number(process.argv[3] ?? 40);
const ITEMS = Number(process.argv[4] ?? ROWS);
const NOTE_BYTES = Number(process.argv[5] ?? 4500);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Lister-Password-22";
const PARALLEL = 4;
/** The most keys typed while the list loads: minutes of typing, far more than the slowest load here. */
const MOST_KEYS_WHILE_LOADING = 4000;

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
  const started = await page.evaluate(watchFirstPaint, rowSelector);
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: new RegExp(`^${label}`) })
    .click();
  return page.evaluate(async (from) => (await window.__firstPaint) - from, started);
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

/**
 * Opens the page at `path` and answers, from the navigation's start, when a
 * frame showing `rowSelector` was painted, and each `list_documents` call's
 * start and end.
 */
async function firstPaintOnOpen(page, path, rowSelector) {
  await page.addInitScript(watchFirstPaint, rowSelector);
  await page.goto(path);
  const painted = await page.evaluate(() => window.__firstPaint);
  const calls = await page.evaluate(() =>
    performance
      .getEntriesByType("resource")
      .filter((entry) => entry.name.endsWith("/ipc/list_documents"))
      .map((entry) => ({ start: entry.startTime, end: entry.responseEnd })),
  );
  return { painted, calls };
}

/** Opens the page afresh at its first address, signing in again if it asks, as a person starting the day does. */
async function openAfresh(page) {
  await page.goto(serve.url);
  const features = page.getByRole("navigation", { name: "Features" });
  const signIn = page.getByRole("heading", { name: "Who is using this vault?" });
  await features.or(signIn).first().waitFor({ timeout: 120000 });
  if (await signIn.isVisible()) {
    await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
    await page.getByRole("button", { name: "Sign in" }).click();
    await features.waitFor({ timeout: 120000 });
  }
}

/** Leaves for another screen, then opens All notes from the sidebar: the time to its first painted row. */
async function visitFromSidebar(page) {
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: /^(Search|Tasks)/ })
    .first()
    .click();
  return firstPaint(page, "All notes", "[data-note]");
}

/**
 * Opens All notes from the sidebar on a fresh page and types into its title filter at once, a key every
 * `gap` ms until the screen shows the whole list: each key's time from its event to the painted frame after it, split by whether the key came
 * before the screen showed the whole list (its counts line no longer saying that it loads). That
 * includes the reading of the list's reply and the working out of its views after the reply's last
 * byte came. Then the same keys once the list has settled.
 */
async function keysWhileListLoads(page, gap = 40) {
  await openAfresh(page);
  await page.evaluate(() => {
    window.__keys = [];
    document.addEventListener(
      "keydown",
      (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => window.__keys.push({ start, ms: performance.now() - start });
          channel.port2.postMessage(null);
        });
      },
      true,
    );
    // The moment a frame first showed the whole list's counts ("N shown · ...").
    window.__wholeAt = new Promise((done) => {
      const look = () => {
        if (document.querySelector("[data-counts]")?.textContent?.includes(" shown")) done(performance.now());
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
  });
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: /^All notes/ })
    .click();
  const filter = page.getByLabel("Filter notes by title");
  await filter.waitFor({ timeout: 120000 });
  await filter.focus();
  const typeKeys = async (count) => {
    for (let i = 0; i < count; i += 1) {
      await page.keyboard.press(i % 2 === 0 ? "e" : "Backspace");
      await page.waitForTimeout(gap);
    }
  };
  // Keys go on until the whole list shows, however long the back-end takes to send it, so the
  // reading of the reply and the working out of its views always meet keys.
  const whole = () =>
    page.evaluate(() => document.querySelector("[data-counts]")?.textContent?.includes(" shown") ?? false);
  for (let typed = 0; typed < MOST_KEYS_WHILE_LOADING && !(await whole()); typed += 2) await typeKeys(2);
  await page.getByText(`${ROWS} shown · 0 selected`).waitFor({ timeout: 300000 });
  const loadedAt = await page.evaluate(() => window.__wholeAt);
  const keys = await page.evaluate(() => window.__keys.splice(0));
  await typeKeys(40);
  await page.getByText(`${ROWS} shown · 0 selected`).waitFor({ timeout: 300000 });
  const settled = await page.evaluate(() => window.__keys.splice(0));
  return {
    whileLoading: keys.filter((key) => key.start < loadedAt).map((key) => key.ms),
    settled: settled.slice(5).map((key) => key.ms),
  };
}

/** The scroll figures of a plain scroller as tall as `height`, with nothing in it: one frame's cost, the reference. */
async function plainScrollFigures(page, height) {
  await page.evaluate((tall) => {
    const scroller = document.createElement("div");
    scroller.dataset.scroller = "plain";
    scroller.style.cssText = "position:fixed;inset:0;overflow:auto;z-index:100;background:#000";
    const inner = document.createElement("div");
    inner.style.height = `${tall}px`;
    scroller.append(inner);
    document.body.append(scroller);
  }, height);
  const figures = await scrollFigures(page, "[data-scroller=plain]", "[data-scroller=plain] > div");
  await page.evaluate(() => document.querySelector("[data-scroller=plain]").remove());
  return figures;
}

const serve = await startServe({ initialPassword: INITIAL });
const { page, close } = await openBrowser({ width: 1400, height: 900 });
try {
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  console.log(
    `seeding ${ROWS} notes of ${NOTE_BYTES} bytes (${Math.ceil(ROWS / 20)} favourites) and ${ITEMS} collection items...`,
  );
  seedNotes(serve.dataDir, ROWS, { favoriteEvery: 20, contentBytes: NOTE_BYTES });
  if (ITEMS > 0) {
    const collection = await invokeBackEnd(serve, "create_collection", { name: "Long table", description: null });
    await inParallel(ITEMS, (i) =>
      invokeBackEnd(serve, "create_collection_item", {
        collectionId: collection.id,
        values: {
          Title: `Item ${i}`,
          Status: ["Not started", "In progress", "Done"][i % 3],
          Date: "2025-01-02",
          Notes: `row ${i}`,
        },
      }),
    );
  }

  const opened = await firstPaintOnOpen(page, `${serve.origin}/library`, "[data-note]");
  const callSpan = (call) => `${(call.end - call.start).toFixed(0)} ms (sent at ${call.start.toFixed(0)})`;
  const lastAnswer = Math.max(...opened.calls.map((call) => call.end));
  console.log(
    `all notes, ${ROWS} notes, opened at its address: first painted row ${opened.painted.toFixed(0)} ms after the navigation began; ` +
      `${opened.calls.length} list_documents call(s): ${opened.calls.map(callSpan).join(", ")}; ` +
      `${(opened.painted - lastAnswer).toFixed(0)} ms of page work after the last answer`,
  );
  await page.getByText(`${ROWS} shown · 0 selected`).waitFor({ timeout: 300000 });
  const notesScroll = await scrollFigures(page, "[data-scroller=notes]", "[data-note]");
  const tall = await page.evaluate(() => document.querySelector("[data-scroller=notes]").scrollHeight);
  const plainScroll = await plainScrollFigures(page, tall);
  console.log(`  scroll to paint ${stats(notesScroll.times)}; at most ${notesScroll.rows} rows in the DOM`);
  console.log(`  reference, a plain scroller as tall: ${stats(plainScroll.times)}`);

  // Leaves the screen, then opens it from the sidebar with the notes loaded.
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: /^(Search|Tasks)/ })
    .first()
    .click();
  const notesPaint = await firstPaint(page, "All notes", "[data-note]");
  console.log(`  from a click in the sidebar, notes loaded: first painted row ${notesPaint.toFixed(0)} ms`);

  // A fresh page after signing in again: the first visit, then two more from the sidebar.
  await openAfresh(page);
  const visits = [];
  for (let i = 0; i < 3; i += 1) visits.push((await visitFromSidebar(page)).toFixed(0));
  console.log(`  a fresh page, All notes from the sidebar: first painted row ${visits.join(" ms, then ")} ms`);
  const keys = await keysWhileListLoads(page);
  const whileLoading =
    keys.whileLoading.length > 0 ? stats(keys.whileLoading) : "none came before the whole list was shown";
  console.log(`  a key in the title filter while the list loads (${keys.whileLoading.length} keys): ${whileLoading}`);
  console.log(`  reference, the same keys once the list has settled: ${stats(keys.settled)}`);

  if (ITEMS > 0) {
    const galleryPaint = await firstPaint(page, "Collections", "[data-item]");
    await page.evaluate(watchFirstPaint, "[data-view=list] [data-item]");
    const tablePaint = await page.evaluate(async () => {
      const started = performance.now();
      [...document.querySelectorAll("button")]
        .find((button) => button.getAttribute("aria-label") === "Table View")
        .click();
      return (await window.__firstPaint) - started;
    });
    const tableScroll = await scrollFigures(page, "[data-view=list]", "[data-view=list] [data-item]");
    console.log(
      `collection, ${ITEMS} items: first painted gallery card ${galleryPaint.toFixed(0)} ms; switch to the table, first painted row ${tablePaint.toFixed(0)} ms; table scroll to paint ${stats(tableScroll.times)}; at most ${tableScroll.rows} rows in the DOM`,
    );
  }
} catch (failure) {
  console.log(`failed: ${failure}\n${serve.stderr()}`);
} finally {
  await close();
  await closeSharedBrowser();
  await serve.stop();
}
