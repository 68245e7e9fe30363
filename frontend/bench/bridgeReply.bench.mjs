// Figures for the desktop window's reply of the whole note list, in Debian's
// chromium on a blank page: the bridge hands the page one text, as the
// desktop window does, of N notes in the shape of the back-end's note
// records. The reply is read once with a single JSON.parse (the reference)
// and once by the page's reply reader (src/backend/replyReader.ts); for
// each, the longest task of the page's thread and the time until the result
// is had; and the same text read again for the same call
// (src/backend/repeatedReplies.ts). Prints the figures; it checks nothing.
//
//   node bench/bridgeReply.bench.mjs [notes=100000] [rounds=3]
import { readFile } from "node:fs/promises";
import ts from "typescript";
import { openBrowser, closeSharedBrowser } from "../tests/browser/harness.mjs";

const NOTES = Number(process.argv[2] ?? 100000);
const ROUNDS = Number(process.argv[3] ?? 3);

/** The reader's module as a plain script that puts its functions on `window.replyReader`. */
async function readerScript() {
  // The reader and the modules it imports, one after another, without their imports of each other.
  const files = [
    "webView/slicedWork.ts",
    "backend/sharedRowValues.ts",
    "backend/replyReader.ts",
    "backend/repeatedReplies.ts",
  ];
  const texts = await Promise.all(files.map((file) => readFile(new URL(`../src/${file}`, import.meta.url), "utf8")));
  const source = texts.map((text) => text.replace(/^import .*$/gm, "")).join("\n");
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { target: ts.ScriptTarget.ES2022, module: ts.ModuleKind.ESNext },
  });
  const names = [...outputText.matchAll(/^export (?:async )?(?:function\*?|const|class) (\w+)/gm)].map((m) => m[1]);
  return `(() => {${outputText.replace(/^export /gm, "")}\nwindow.replyReader = { ${names.join(", ")} };})();`;
}

/** In the page: makes the reply text of `count` notes and keeps it on `window.reply`. */
function makeReply(count) {
  const notes = Array.from({ length: count }, (_, i) => ({
    id: `0b6f${String(i).padStart(8, "0")}-5d2c-4a8e-9f1b-3c7d2e6a1f90`,
    title: `Note ${i} about the garden, é ü`,
    content: `First line of note ${i}. Some words about plants, "quoted" and \\ escaped.`.repeat(3),
    folder_id: i % 7 === 0 ? null : `folder-${i % 40}`,
    tags: [`tag${i % 13}`, "garden"],
    created_at: "2026-11-02T10:15:00Z",
    updated_at: "2026-12-01T08:00:00Z",
    template_id: null,
    is_favorite: i % 20 === 0,
    is_daily: false,
    deleted_at: null,
    properties: { status: "draft" },
    aliases: [],
  }));
  window.reply = JSON.stringify({ ok: notes });
  return window.reply.length;
}

/** In the page: reads the reply by `how`, answering the longest task and the time to the result. */
async function readOnce(how) {
  const { readReplyText, RepeatedReplies } = window.replyReader;
  const read = async (how, text) => {
    if (how === "JSON.parse") return JSON.parse(text).ok;
    if (how === "readReplyText") return (await readReplyText(text)).ok;
    // The same text again to the same call: the kept answer, once the texts are compared.
    window.repeated ??= new RepeatedReplies();
    window.repeatedOnce ??= await window.repeated.readBody("list_documents {}", window.reply);
    return (await window.repeated.readBody("list_documents {}", text)).ok;
  };
  // A fresh text each time, as each reply from the bridge is, made in a task of its own.
  const text = (" " + window.reply).slice(1);
  text.charCodeAt(text.length - 1);
  await new Promise((done) => setTimeout(done, 200));
  const tasks = [];
  const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((e) => e.duration)));
  observer.observe({ type: "longtask" });
  await new Promise((done) => setTimeout(done, 50));
  const started = performance.now();
  const result = await read(how, text);
  const took = performance.now() - started;
  await new Promise((done) => setTimeout(done, 100));
  observer.disconnect();
  if (result.length === 0) throw new Error("no notes read");
  return { longest: Math.max(0, ...tasks), took };
}

const { page, close } = await openBrowser();
await page.goto("about:blank");
await page.addScriptTag({ content: await readerScript() });
const length = await page.evaluate(makeReply, NOTES);
console.log(`reply of ${NOTES} notes: ${(length / 1e6).toFixed(1)} M characters`);
for (const how of ["JSON.parse", "readReplyText", "the same text"]) {
  for (let round = 1; round <= ROUNDS; round += 1) {
    const { longest, took } = await page.evaluate(readOnce, how);
    console.log(
      `${how.padEnd(14)} round ${round}: longest task ${longest.toFixed(0)} ms, result after ${took.toFixed(0)} ms`,
    );
  }
}
await close();
await closeSharedBrowser();
