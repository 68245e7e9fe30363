// Figures for writing in a long note in the desktop window (build/ostravellium
// under Xvfb, software drawing, driven through WebKitWebDriver): the time from
// a key to its painted text in the middle block of a note of N blocks, beside
// the same keys in a plain editable element alone on a blank page of the same
// window; and the processor time of the window's web process while the caret
// blinks in that block, in the command palette's field over the note, with
// nothing focused, and while it blinks in a plain
// page's one textarea (the reference). Prints the figures; it checks nothing.
//
//   node bench/desktopTyping.bench.mjs [blocks=1000] [keys=60] [idleSeconds=10]
//
// Key to painted text: from the key event's time stamp to a task queued by the
// first animation frame after the key, which runs once that frame is painted
// (as typing.bench.mjs measures it in chromium).
import { cpus, loadavg } from "node:os";
import { openDesktop, signInThroughBridge, waitFor } from "./desktopWindow.mjs";

const BLOCKS = Number(process.argv[2] ?? 1000);
const KEYS = Number(process.argv[3] ?? 60);
const IDLE_SECONDS = Number(process.argv[4] ?? 10);
const INITIAL = "Bench-Installer-Password-1";
const PASSWORD = "Bench-Writer-Password-22";
const KEY_GAP_MS = 60;
const END = "\uE010";

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, worst ${sorted[sorted.length - 1].toFixed(1)} ms`;
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** A note of `count` text blocks (every tenth a heading), made through the window's bridge. */
async function longNote(window, count) {
  const note = await window.call("create_document", { title: `${count} blocks`, folderId: null, templateId: "" });
  await window.evaluate(
    `const [id, count] = arguments;
     const call = async (name, args) => {
       const envelope = JSON.parse(await window.__OSTRAVELLIUM_IPC__(name, args));
       if ("err" in envelope) throw new Error(envelope.err);
       return envelope.ok;
     };
     const [first] = await call("get_document_blocks", { documentId: id });
     await call("update_block", { id: first.id, content: "Block 0 of a long note, with a few words in it." });
     for (let i = 1; i < count; i += 1) {
       await call("create_block", {
         documentId: id,
         blockType: i % 10 === 0 ? "heading2" : "text",
         content: i % 10 === 0 ? "Heading " + i : "Block " + i + " of a long note, with **a few** words in it.",
         position: i,
         parentId: null,
       });
     }
     return true;`,
    [note.id, count],
  );
  return note.id;
}

/** Marks `css`'s element (the nth match) for a click, and clicks it; the caret goes to its end. */
async function focusEnd(window, css, nth) {
  await window.execute(
    `const node = document.querySelectorAll(arguments[0])[arguments[1]];
     document.querySelectorAll("[data-bench-target]").forEach((one) => one.removeAttribute("data-bench-target"));
     node.setAttribute("data-bench-target", "");
     node.scrollIntoView({ block: "center" });
     return true;`,
    [css, nth],
  );
  await window.click("[data-bench-target]");
  await window.press(END, 100);
}

/** KEYS letters typed where the focus is; each key's time to its painted text, less the first five. */
async function typeHere(window) {
  await window.execute(`
    window.__typing = [];
    if (!window.__typingWatched) {
      window.__typingWatched = true;
      document.addEventListener("keydown", (event) => {
        const start = event.timeStamp;
        const record = window.__typing;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => record.push(performance.now() - start);
          channel.port2.postMessage(null);
        });
      }, true);
    }
    return true;`);
  const letters = "the quick brown fox jumps over the lazy dog ";
  let typed = "";
  for (let i = 0; i < KEYS; i += 1) typed += letters[i % letters.length];
  await window.press(typed, KEY_GAP_MS);
  await new Promise((done) => setTimeout(done, 300));
  return (await window.execute("return window.__typing;")).slice(5);
}

const load = () => `load ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`;
const percent = (share) => `${(share * 100).toFixed(1)} % of a core`;

const window = await openDesktop({ initialPassword: INITIAL });
try {
  await signInThroughBridge(window, { initialPassword: INITIAL, password: PASSWORD });
  const made = Date.now();
  const noteId = await longNote(window, BLOCKS);
  console.log(`made a note of ${BLOCKS} blocks in ${((Date.now() - made) / 1000).toFixed(1)} s`);
  await window.navigate(`/documents/${noteId}`);
  await waitFor(`the note's ${BLOCKS} blocks`, () =>
    window.execute(`return document.querySelectorAll("[data-block-input]").length >= ${BLOCKS};`),
  );
  const middle = Math.floor(BLOCKS / 2);
  await focusEnd(window, "[data-block-input]", middle);
  await waitFor("the caret in the middle block", () =>
    window.execute("return Boolean(document.activeElement?.closest('[data-block-input]'));"),
  );
  const text = await window.execute("return document.activeElement.textContent;");
  const typed = await typeHere(window);
  console.log(`a key in block ${middle} of ${BLOCKS}, key to painted text (${load()}): ${stats(typed)}`);

  await new Promise((done) => setTimeout(done, 1500));
  const caretLoad = [];
  for (let round = 0; round < 2; round += 1) caretLoad.push(await window.webProcessLoad((IDLE_SECONDS * 1000) / 2));
  // The command palette opened over the note (Ctrl+K): a dialog's layer over the whole page, the caret in its field.
  await window.chord(["\uE009", "k"]);
  await waitFor("the palette's field to take the caret", () =>
    window.execute(
      "return document.activeElement?.tagName === 'INPUT' && Boolean(document.activeElement.closest('[role=dialog]'));",
    ),
  );
  await new Promise((done) => setTimeout(done, 1500));
  const overDialog = await window.webProcessLoad((IDLE_SECONDS * 1000) / 2);
  await window.chord(["\uE00C"]);
  await window.execute("document.activeElement.blur(); return true;");
  await new Promise((done) => setTimeout(done, 1500));
  const unfocused = await window.webProcessLoad((IDLE_SECONDS * 1000) / 2);

  // The references: a blank page of the same window, one plain editable element, then one textarea.
  await window.navigate("about:blank");
  await window.execute(
    `document.body.innerHTML = '<div contenteditable="true" style="font: 16px sans-serif; padding: 8px; outline: none"></div>';
     document.body.firstChild.textContent = arguments[0];
     return true;`,
    [text],
  );
  await focusEnd(window, "[contenteditable]", 0);
  const plain = await typeHere(window);
  console.log(`  reference, a plain editable element alone on a blank page (${load()}): ${stats(plain)}`);
  console.log(`  ratio of medians: ${(median(typed) / median(plain)).toFixed(2)}x`);

  await window.execute(`document.body.innerHTML = '<textarea rows="4" cols="40"></textarea>'; return true;`);
  await window.click("textarea");
  await new Promise((done) => setTimeout(done, 1500));
  const plainLoad = [];
  for (let round = 0; round < 2; round += 1) plainLoad.push(await window.webProcessLoad((IDLE_SECONDS * 1000) / 2));
  const caretShare = median(caretLoad);
  const plainShare = median(plainLoad);
  console.log(
    `idle, the caret blinking in block ${middle} (${load()}): web process ${caretLoad.map(percent).join(", ")}`,
  );
  console.log(`  the command palette open over the note, the caret in its field: ${percent(overDialog)}`);
  console.log(`  nothing focused in the note: ${percent(unfocused)}`);
  console.log(`  reference, one textarea on a blank page: ${plainLoad.map(percent).join(", ")}`);
  console.log(`  ratio: ${(caretShare / Math.max(plainShare, 0.001)).toFixed(2)}x`);
} finally {
  await window.close();
}
