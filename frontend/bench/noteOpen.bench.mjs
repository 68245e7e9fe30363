// Figures for opening a note in a large vault, in Debian's chromium against a
// fresh ostravellium-serve: the time from the click to the note's first
// painted block, beside the same note's blocks call sent alone straight to
// the loopback shell (the reference: what the note itself costs), and every
// call the opening sent, in the order sent, with when each was sent and
// answered. The back-end answers calls in turn, so a call that reads the
// whole vault sent before the blocks call keeps the note blank for as long as
// it runs. Prints the figures; it checks nothing.
//
//   node bench/noteOpen.bench.mjs [notes=10000] [textBytes=4500] [opens=3]
//
// The notes are written straight into the database (bench/seedNotes.mjs),
// each with about `textBytes` of text.
import { closeSharedBrowser, invokeBackEnd, openBrowser, startServe } from "../tests/browser/harness.mjs";
import { firstSignIn } from "../tests/browser/vault.mjs";
import { firstPaintAfterGoing, goByRouter } from "./routerOpening.mjs";
import { seedNotes } from "./seedNotes.mjs";

const NOTES = Number(process.argv[2] ?? 10000);
const TEXT_BYTES = Number(process.argv[3] ?? 4500);
const OPENS = Number(process.argv[4] ?? 3);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Opener-Password-22";

const noteId = (i) => `d0000000-0000-4000-8000-${String(i).padStart(12, "0")}`;

/** Opens the note by the page's own router and answers the figures of that opening. */
async function openFigures(page, id) {
  await goByRouter(page, "/documents");
  await page.waitForFunction(() => !document.querySelector("[data-block-input]"), null, { timeout: 60000 });
  const painted = await firstPaintAfterGoing(page, `/documents/${id}`, "[data-block-input]");
  // Every call of the opening answered: the links under the blocks and the
  // note list read again after the note included.
  await page.waitForFunction(
    () =>
      ["get_unlinked_mentions", "list_documents"].every((name) =>
        performance.getEntriesByType("resource").some((e) => e.name.endsWith(`/ipc/${name}`) && e.responseEnd > 0),
      ),
    null,
    { timeout: 600000 },
  );
  const calls = await page.evaluate(() =>
    performance
      .getEntriesByType("resource")
      .filter((entry) => entry.name.includes("/ipc/"))
      .sort((a, b) => a.startTime - b.startTime)
      .map((entry) => ({
        name: entry.name.slice(entry.name.indexOf("/ipc/") + 5),
        sent: entry.startTime - window.__opened,
        answered: entry.responseEnd - window.__opened,
      })),
  );
  return { painted, calls };
}

const serve = await startServe({ initialPassword: INITIAL });
const { page, close } = await openBrowser({ width: 1400, height: 900 });
try {
  await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  console.log(`seeding ${NOTES} notes of about ${TEXT_BYTES} bytes...`);
  seedNotes(serve.dataDir, NOTES, { textBytes: TEXT_BYTES });
  await page.goto(`${serve.origin}/documents`);
  await page.getByRole("navigation", { name: "Features" }).waitFor();
  // The whole note list of the page's start is in before the first opening.
  await page.waitForFunction(
    () =>
      performance.getEntriesByType("resource").some((e) => e.name.endsWith("/ipc/list_documents") && e.responseEnd > 0),
    null,
    { timeout: 600000 },
  );
  for (let round = 0; round < OPENS; round += 1) {
    const { painted, calls } = await openFigures(page, noteId(NOTES - 1 - round));
    const started = Date.now();
    await invokeBackEnd(serve, "get_document_blocks", { documentId: noteId(NOTES - 1 - round) });
    const alone = Date.now() - started;
    console.log(
      `open a note, ${NOTES} notes: first block painted ${painted.toFixed(0)} ms after the click; ` +
        `reference, its blocks call alone: ${alone} ms`,
    );
    console.log(
      `  calls in the order sent: ${calls.map((c) => `${c.name} ${c.sent.toFixed(0)}-${c.answered.toFixed(0)} ms`).join(", ")}`,
    );
  }
} catch (failure) {
  console.log(`failed: ${failure}\n${serve.stderr()}`);
} finally {
  await close();
  await closeSharedBrowser();
  await serve.stop();
}
