// Figures for writing in a long note, in Debian's chromium against a fresh
// ostravellium-serve: the time from a key to the painted text while typing in
// the middle of a note of N blocks, and what inserting and moving a block in
// the middle of it costs (the calls sent and the time from the first of them
// to the last answer), beside what one command costs on that note; the key
// to painted text again in a bare editable element holding the same text,
// placed in the note's flow after that block's row (the reference: the same
// spot of the page without the block's code), and alone on a blank page;
// and the time from opening the note to its first painted
// block, beside the same for a one-block note (the reference). Prints the
// figures; it checks nothing.
//
//   node bench/typing.bench.mjs [blocks=1000] [keys=60] [notes=0]
//
// `notes` other notes are written straight into the database first
// (bench/seedNotes.mjs), for the figures in a large vault.
//
// Key to painted text: from the key event's time stamp to a task queued by the
// first animation frame after the page handled the key, which runs once that
// frame is painted. "Handling" is the part spent in the page's own handlers.
import { closeSharedBrowser, invokeBackEnd, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { firstPaintAfterGoing } from "./routerOpening.mjs";
import { seedNotes } from "./seedNotes.mjs";

const BLOCKS = Number(process.argv[2] ?? 1000);
const KEYS = Number(process.argv[3] ?? 60);
const NOTES = Number(process.argv[4] ?? 0);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Writer-Password-22";
const KEY_GAP_MS = 60;

/** A note of `count` text blocks at positions 0 to count - 1, made through the loopback shell. */
async function longNote(serve, count) {
  const note = await invokeBackEnd(serve, "create_document", {
    title: `${count} blocks`,
    folderId: null,
    templateId: "",
  });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  await invokeBackEnd(serve, "update_block", {
    id: first.id,
    content: "Block 0 of a long note, with a few words in it.",
  });
  for (let i = 1; i < count; i += 1) {
    const content = i % 10 === 0 ? `Heading ${i}` : `Block ${i} of a long note, with **a few** words in it.`;
    const blockType = i % 10 === 0 ? "heading2" : "text";
    await invokeBackEnd(serve, "create_block", {
      documentId: note.id,
      blockType,
      content,
      position: i,
      parentId: null,
    });
  }
  return note.id;
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

/**
 * Counts the calls to the back-end and waits until every one has been
 * answered. Only calls sent while it watches count as open: one sent before
 * (the note list of the page just opened, still on its way) ends unseen.
 */
function callWatch(page) {
  const names = [];
  const open = new Set();
  let lastAnswer = Date.now();
  const isCall = (request) => new URL(request.url()).pathname.startsWith("/ipc/");
  page.on("request", (request) => {
    if (!isCall(request)) return;
    names.push(decodeURIComponent(new URL(request.url()).pathname.slice(5)));
    open.add(request);
  });
  const spans = [];
  const answered = (request) => {
    if (!open.delete(request)) return;
    lastAnswer = Date.now();
    const timing = request.timing();
    spans.push([timing.startTime, timing.startTime + timing.responseEnd]);
  };
  page.on("requestfinished", answered);
  page.on("requestfailed", answered);
  return {
    reset: () => {
      names.splice(0);
      spans.splice(0);
    },
    names: () => [...names],
    /** The time from the first call sent to the last answer. */
    span: () =>
      spans.length === 0
        ? 0
        : Math.round(Math.max(...spans.map(([, end]) => end)) - Math.min(...spans.map(([start]) => start))),
    /** Resolves once every call has been answered and nothing has been asked for a second. */
    async quiet() {
      for (;;) {
        if (open.size === 0 && Date.now() - lastAnswer > 1000) return lastAnswer;
        await new Promise((done) => setTimeout(done, 20));
      }
    },
  };
}

/** Types KEYS letters at the end of the element `target`; each key's time to its painted text and the page's handling. */
async function typeInto(page, target) {
  await target.click();
  await page.keyboard.press("End");
  await page.evaluate(() => {
    // The watch is set up once a page: a second call starts a new record without a second pair of listeners.
    window.__typing = { painted: [], handled: [] };
    if (window.__typingWatched) return;
    window.__typingWatched = true;
    document.addEventListener(
      "keydown",
      (event) => {
        const start = event.timeStamp;
        const record = window.__typing;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => record.painted.push(performance.now() - start);
          channel.port2.postMessage(null);
        });
      },
      true,
    );
    document.addEventListener("input", (event) => {
      // Queued behind React's work for this input (its updates flush before tasks run).
      const start = event.timeStamp;
      const record = window.__typing;
      const channel = new MessageChannel();
      channel.port1.onmessage = () => record.handled.push(performance.now() - start);
      channel.port2.postMessage(null);
    });
  });
  const letters = "the quick brown fox jumps over the lazy dog ";
  for (let i = 0; i < KEYS; i += 1) {
    await page.keyboard.press(letters[i % letters.length] === " " ? "Space" : letters[i % letters.length]);
    await page.waitForTimeout(KEY_GAP_MS);
  }
  const record = await page.evaluate(() => window.__typing);
  // The first keys warm the page up.
  return { painted: record.painted.slice(5), handled: record.handled.slice(5) };
}

async function typingFigures(page) {
  const middle = page.locator("[data-block-input]").nth(Math.floor(BLOCKS / 2));
  await middle.scrollIntoViewIfNeeded();
  const text = await middle.textContent();
  return { ...(await typeInto(page, middle)), text };
}

/** The same keys typed into a plain editable element holding `text`, alone on a blank page of the same size. */
async function plainTypingFigures(page, text) {
  await page.goto("about:blank");
  await page.setContent(
    '<div contenteditable="true" style="font: 16px sans-serif; padding: 8px; outline: none"></div>',
  );
  const element = page.locator("[contenteditable]");
  await element.evaluate((node, shown) => {
    node.textContent = shown;
  }, text);
  return typeInto(page, element);
}

/**
 * The same keys typed into a bare editable element (none of the note's handlers) holding `text`, placed in the
 * note's flow right after the middle block's row: what a key costs in that spot of this page with none of the
 * block's code, the reference for the block's own figure.
 */
async function inFlowTypingFigures(page, text) {
  const row = page.locator('[id^="block-"]').nth(Math.floor(BLOCKS / 2));
  await row.evaluate((node, shown) => {
    const bare = document.createElement("div");
    bare.contentEditable = "true";
    bare.dataset.bareEditable = "";
    bare.style.cssText = "font: 16px sans-serif; padding: 8px; outline: none";
    bare.textContent = shown;
    node.after(bare);
  }, text);
  const figures = await typeInto(page, page.locator("[data-bare-editable]"));
  await page.locator("[data-bare-editable]").evaluate((node) => node.remove());
  return figures;
}

/**
 * Opens the note at its address and answers, from the navigation's start, the
 * painted frame that first shows one of its blocks and the end of its
 * `get_document_blocks` answer.
 */
async function openFigures(page, serve, noteId) {
  await page.goto(`${serve.origin}/documents`);
  await page.getByRole("navigation", { name: "Features" }).waitFor();
  // Opened as a person does, by the page's own router, so the page is not loaded again.
  const painted = await firstPaintAfterGoing(page, `/documents/${noteId}`, "[data-block-input]");
  const blocksAnswered = await page.evaluate(() => {
    const entry = performance.getEntriesByType("resource").find((one) => one.name.endsWith("/ipc/get_document_blocks"));
    return entry ? entry.responseEnd - window.__opened : NaN;
  });
  return { painted, blocksAnswered };
}

async function insertFigures(page, watch) {
  const middle = page.locator("[data-block-input]").nth(Math.floor(BLOCKS / 2) + 1);
  await middle.click();
  await page.keyboard.press("End");
  await watch.quiet();
  watch.reset();
  await page.keyboard.press("Enter");
  await watch.quiet();
  return { ms: watch.span(), names: watch.names() };
}

async function moveFigures(page, watch) {
  await watch.quiet();
  watch.reset();
  const rows = page.locator('[id^="block-"]');
  const source = rows.nth(Math.floor(BLOCKS / 2) + 3);
  const target = rows.nth(Math.floor(BLOCKS / 2) - 3);
  await source.locator("[title='Drag to reorder']").dragTo(target);
  await watch.quiet();
  return { ms: watch.span(), names: watch.names() };
}

/** What one command costs on the same note: a text change of its middle block, sent straight to the loopback shell. */
async function oneCommandFigure(serve, noteId) {
  const blocks = await invokeBackEnd(serve, "get_document_blocks", { documentId: noteId });
  const middle = blocks[Math.floor(blocks.length / 2)];
  const times = [];
  for (let i = 0; i < 5; i += 1) {
    const started = Date.now();
    await invokeBackEnd(serve, "update_block", { id: middle.id, content: middle.content });
    times.push(Date.now() - started);
  }
  return times.sort((a, b) => a - b)[2];
}

const countOf = (names) =>
  Object.entries(names.reduce((all, name) => ({ ...all, [name]: (all[name] ?? 0) + 1 }), {}))
    .map(([name, n]) => `${name} x${n}`)
    .join(", ");

const serve = await startServe({ initialPassword: INITIAL });
const browser = await openBrowser({ width: 1400, height: 900 });
try {
  const page = browser.page;
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  if (NOTES > 0) seedNotes(serve.dataDir, NOTES);
  const made = Date.now();
  const noteId = await longNote(serve, BLOCKS);
  console.log(`made a note of ${BLOCKS} blocks in ${((Date.now() - made) / 1000).toFixed(1)} s`);
  const small = await invokeBackEnd(serve, "create_document", { title: "One block", folderId: null, templateId: "" });
  const [only] = await invokeBackEnd(serve, "get_document_blocks", { documentId: small.id });
  await invokeBackEnd(serve, "update_block", {
    id: only.id,
    content: "Block 0 of a short note, with a few words in it.",
  });
  const opens = { long: [], small: [] };
  for (let round = 0; round < 3; round += 1) {
    opens.small.push(await openFigures(page, serve, small.id));
    opens.long.push(await openFigures(page, serve, noteId));
  }
  const middleOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const [name, runs] of [
    [`${BLOCKS} blocks`, opens.long],
    ["reference, one block", opens.small],
  ]) {
    const painted = middleOf(runs.map((run) => run.painted));
    const after = middleOf(runs.map((run) => run.painted - run.blocksAnswered));
    console.log(
      `open a note of ${name} (median of ${runs.length}): first block painted ${painted.toFixed(0)} ms after the click, ${after.toFixed(0)} ms after its blocks answered`,
    );
  }

  const watch = callWatch(page);
  await page.goto(`${serve.origin}/documents/${noteId}`);
  await page
    .locator("[data-block-input]")
    .nth(BLOCKS - 1)
    .waitFor({ state: "attached", timeout: 120000 });

  const typing = await typingFigures(page);
  console.log(`typing, ${typing.painted.length} keys in block ${Math.floor(BLOCKS / 2)}:`);
  console.log(`  key to painted text: ${stats(typing.painted)}`);
  console.log(`  handling:            ${stats(typing.handled)}`);

  const inFlow = await inFlowTypingFigures(page, typing.text);
  console.log(`  reference, a bare editable element in the note's flow after that row: ${stats(inFlow.painted)}`);

  const insert = await insertFigures(page, watch);
  console.log(
    `insert in the middle (Enter): ${insert.ms} ms from the first call to the last answer; calls: ${countOf(insert.names)}`,
  );
  const move = await moveFigures(page, watch);
  console.log(
    `move in the middle (drag 6 rows up): ${move.ms} ms from the first call to the last answer; calls: ${countOf(move.names)}`,
  );
  console.log(`one command on this note (update_block, median of 5): ${await oneCommandFigure(serve, noteId)} ms`);
  const plain = await plainTypingFigures(page, typing.text);
  console.log(`reference, a plain editable element with the same text: key to painted text ${stats(plain.painted)}`);
} finally {
  await browser.close();
  await serve.stop();
  await closeSharedBrowser();
}
