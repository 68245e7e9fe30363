// Long jobs show how far they have come, against the real back-end: a voice
// download from a slow loopback host shows its bytes received and finishes,
// one from a host that stalls fails saying so, and building the semantic
// index against the stand-in model server counts the notes and passages.
// A download, a reindex or a Markdown import left running on another screen
// is shown again on return, starting it again joins it (or, for an import,
// is refused) rather than running it twice, and its own report is shown,
// also when it ended while its screen was away.
// The downloads' stall limit is shortened to one second for this program, so
// a download lasting several seconds shows that only a stall ends one.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { chmodSync, copyFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, repoRoot, shots, visible, whileHeld } from "./harness.mjs";
import { startFakeModelServer } from "./fakeModelServer.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-39";
const PASSWORD = "Watches-The-Bar-Grow-2026";
const STAND_IN = join(repoRoot, "src", "testing", "testdata", "piper_engine_stand_in.sh");
// About six seconds at 32 KiB a second: six times the stall limit.
const SLOW_MODEL_BYTES = 192 * 1024;
const PACE_BYTES_PER_SECOND = 32 * 1024;

const BOOK = {
  id: "lark-book",
  title: "The Lark",
  author: "Ada Writer",
  file_type: "txt",
  color: "from-teal-700 to-teal-900",
  chapters: [{ title: "Morning", content: "The lark sang over the field. Then it rose.", order: 0 }],
  created_at: "2026-03-01T10:00:00.000Z",
};

/** The engine installed, as an install leaves it; no voice yet. */
function placeEngine(dataDir) {
  const piper = join(dataDir, "piper");
  mkdirSync(piper, { recursive: true });
  copyFileSync(STAND_IN, join(piper, "piper"));
  chmodSync(join(piper, "piper"), 0o755);
}

/**
 * The voice host: Lessac's model comes at 32 KiB a second, Alba's at a third
 * of that, Amy's stops after 8 KiB and holds the connection open, every
 * configuration comes at once.
 */
async function startVoiceHost() {
  const held = new Set();
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    if (request.url.endsWith(".onnx.json")) {
      response.writeHead(200, { "Content-Type": "application/json", "Content-Length": 2 });
      return void response.end("{}");
    }
    const stalls = request.url.endsWith("/en_US-amy-medium.onnx");
    response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": SLOW_MODEL_BYTES });
    if (stalls) {
      held.add(response);
      return void response.write(Buffer.alloc(8 * 1024, 1));
    }
    let sent = 0;
    // Alba's model comes at a third of the pace, so its download outlasts a visit to another screen.
    const pace = request.url.endsWith("/en_GB-alba-medium.onnx") ? PACE_BYTES_PER_SECOND / 3 : PACE_BYTES_PER_SECOND;
    const slice = Math.floor(pace / 10);
    const timer = setInterval(() => {
      const piece = Math.min(slice, SLOW_MODEL_BYTES - sent);
      sent += piece;
      response.write(Buffer.alloc(piece, 2));
      if (sent >= SLOW_MODEL_BYTES) {
        clearInterval(timer);
        response.end();
      }
    }, 100);
    response.on("close", () => clearInterval(timer));
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return {
    url: `http://127.0.0.1:${server.address().port}/voices`,
    /** The paths asked for, in order. */
    asked,
    close: () => {
      for (const response of held) response.destroy();
      server.closeAllConnections();
      return new Promise((done) => server.close(done));
    },
  };
}

/** Goes to another screen by the sidebar, within the page (a page load would end the page's jobs). */
async function openByFeature(page, label, heading) {
  await page
    .getByRole("navigation", { name: "Features" })
    .getByRole("button", { name: new RegExp(`^${label}`) })
    .click();
  await visible(page.getByRole("heading", { name: heading, level: 1 }));
}

const markdownFile = (name, text) => ({ name, mimeType: "text/markdown", buffer: Buffer.from(text) });

/** The progress bar's value, its maximum and its text, or null while there is none. */
async function progressOf(bar) {
  if ((await bar.count()) === 0) return null;
  const [now, max, text] = await Promise.all(
    ["aria-valuenow", "aria-valuemax", "aria-valuetext"].map((name) => bar.getAttribute(name)),
  );
  return { now: Number(now), max: Number(max), text };
}

async function openReadAloud(page, serve) {
  await page.goto(`${serve.origin}/reading`);
  await (await visible(page.getByRole("button", { name: "Open The Lark", exact: true }))).click();
  await visible(page.locator("[data-reader-page]"));
  await page.keyboard.press("l");
  return visible(page.getByRole("dialog", { name: "Read aloud" }));
}

export default browserSuite({
  services: async () => ({ host: await startVoiceHost(), model: await startFakeModelServer() }),
  serve: ({ host }) => ({
    initialPassword: INITIAL,
    prepareData: placeEngine,
    env: { OSTRAVELLIUM_TEST_PIPER_VOICES_URL: host.url, OSTRAVELLIUM_TEST_DOWNLOAD_STALL_SECONDS: "1" },
  }),
  window: { width: 1400, height: 900 },

  tests: [
    [
      "a voice download from a slow host shows the bytes received as they come, then the voice reads",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await invokeBackEnd(serve, "add_library_book", { book: BOOK });
        const panel = await openReadAloud(page, serve);
        await eventually(
          "Lessac chosen",
          () => panel.getByRole("combobox", { name: "Piper voice" }).inputValue(),
          "en_US-lessac-medium",
        );
        const started = Date.now();
        await (await visible(panel.getByRole("button", { name: "Download 63 MB and start" }))).click();
        const bar = panel.getByRole("progressbar", { name: "Download progress" });
        const first = await eventually(
          "part of the voice received, of its whole size",
          () => progressOf(bar),
          (p) => p !== null && p.now > 0 && p.now < SLOW_MODEL_BYTES && p.max === SLOW_MODEL_BYTES,
        );
        assert.match(first.text, /^Voice: 0\.\d of 0\.2 MB$/);
        await eventually(
          "more of it received later",
          () => progressOf(bar),
          (p) => p !== null && p.now > first.now + PACE_BYTES_PER_SECOND / 2,
        );
        await eventually(
          "the bytes shown in words",
          () => panel.getByTestId("progress-text").textContent(),
          /^Voice: 0\.\d of 0\.2 MB$/,
        );
        await page.screenshot({ path: join(shots, "read-aloud-download-progress.png") });
        await eventually("the download over and its progress gone", () => bar.count(), 0);
        assert.ok(Date.now() - started > 4000, "the download lasted several times the stall limit");
        const alerts = await panel.getByRole("alert").allTextContents();
        assert.deepEqual(alerts, [], "no error shown");
        await eventually(
          "Lessac listed as installed",
          () => panel.getByRole("option", { name: /^Lessac .* 63 MB$/ }).count(),
          1,
        );
      },
    ],
    [
      "a voice whose host stalls fails with a message saying so, and its progress goes",
      async ({ page }) => {
        const panel = page.getByRole("dialog", { name: "Read aloud" });
        await panel.getByRole("combobox", { name: "Piper voice" }).selectOption("en_US-amy-medium");
        await (await visible(panel.getByRole("button", { name: "Download 63 MB and start" }))).click();
        await eventually(
          "the message of the stall",
          () => panel.getByRole("alert").textContent(),
          "The download stopped early: no data arrived for 1 second",
        );
        await eventually("no progress shown after the failure", () => panel.getByRole("progressbar").count(), 0);
        await visible(panel.getByRole("button", { name: "Download 63 MB and start" }));
        await page.keyboard.press("Escape");
        await page.keyboard.press("Escape");
      },
    ],
    [
      "building the semantic index counts the notes embedded of the notes to embed, and the passages",
      async ({ serve, page, model }) => {
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: model.baseUrl, model: "fake-chat" });
        for (const [title, text] of [
          ["Garden", "Raised beds and soil."],
          ["Pricing", "The plan costs 12 euros."],
          ["Meeting", "Minutes of the team meeting."],
          ["Roses", "Flowers for the garden beds."],
          ["Tiers", "A cheaper subscription tier."],
        ]) {
          const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
          const [block] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
          await invokeBackEnd(serve, "update_block", { id: block.id, content: text });
        }
        // One request a note; slow enough to watch the count go up.
        model.pauseEmbeddings(700);
        await page.goto(`${serve.origin}/search`);
        const panel = page.getByRole("region", { name: "Semantic index" });
        await (await visible(panel.getByRole("button", { name: "Build index" }))).click();
        const bar = panel.getByRole("progressbar", { name: "Indexing progress" });
        const seen = new Set();
        await eventually(
          "a count part way through the build",
          async () => {
            const progress = await progressOf(bar);
            if (progress) seen.add(progress.text);
            return progress;
          },
          (p) => p !== null && p.max === 5 && p.now >= 1 && p.now < 5,
        );
        await page.screenshot({ path: join(shots, "semantic-index-progress.png") });
        await eventually(
          "the build's report",
          () => panel.getByTestId("index-notice").textContent(),
          "Indexed 5 notes · 5 passages.",
        );
        await eventually("the progress gone with the report", () => bar.count(), 0);
        const texts = [...seen];
        assert.ok(
          texts.every((text) => /^Embedding [0-5] of 5 notes · [0-5] passages?$/.test(text)),
          texts.join(" | "),
        );
        assert.ok(
          texts.some((text) => /^Embedding [1-4] of 5 notes · [1-4] passages?$/.test(text)),
          texts.join(" | "),
        );
      },
    ],
    [
      "a reindex left running on another screen shows its progress on return, and its report ends it with no second run",
      async ({ serve, page, model }) => {
        for (const [title, text] of [
          ["Soil", "Soil for the raised beds."],
          ["Euros", "Prices in euros."],
          ["Agenda", "The team agenda."],
        ]) {
          const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
          const [block] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
          await invokeBackEnd(serve, "update_block", { id: block.id, content: text });
        }
        model.pauseEmbeddings(1500);
        const embedded = () => model.seen.filter((request) => request.path === "/api/embed").length;
        const before = embedded();
        await page.goto(`${serve.origin}/search`);
        const panel = page.getByRole("region", { name: "Semantic index" });
        await (await visible(panel.getByRole("button", { name: "Rebuild" }))).click();
        const bar = panel.getByRole("progressbar", { name: "Indexing progress" });
        await eventually(
          "the reindex under way",
          () => progressOf(bar),
          (p) => p !== null && p.max === 3,
        );

        await page
          .getByRole("navigation", { name: "Features" })
          .getByRole("button", { name: "Dashboard", exact: true })
          .click();
        await visible(page.getByRole("heading", { name: "Dashboard", level: 1 }));
        await page.goBack();
        await eventually(
          "the running reindex's progress shown again",
          () => progressOf(bar),
          (p) => p !== null && p.max === 3,
        );
        assert.equal(
          await panel.getByRole("button", { name: /Embedding/ }).isDisabled(),
          true,
          "no second start while it runs",
        );
        await eventually(
          "the joined reindex's report",
          () => panel.getByTestId("index-notice").textContent(),
          "Indexed 3 notes · 3 passages · 5 already up to date.",
        );
        assert.equal(embedded() - before, 3, "each new note embedded once");
        model.pauseEmbeddings(0);
      },
    ],
    [
      "a reindex met on return says the index is being built, Rebuild waits from the first frame, and a run that ended while away shows its own report",
      async ({ serve, page, model }) => {
        const titles = ["Beans", "Carrots", "Leeks", "Onions"];
        for (const title of titles) {
          const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
          const [block] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
          await invokeBackEnd(serve, "update_block", { id: block.id, content: `${title} for the raised beds.` });
        }
        model.pauseEmbeddings(1200);
        const embedded = () => model.seen.filter((request) => request.path === "/api/embed").length;
        const before = embedded();
        await page.goto(`${serve.origin}/search`);
        const panel = page.getByRole("region", { name: "Semantic index" });
        const build = await visible(panel.getByRole("button", { name: "Rebuild" }));
        await build.focus();
        await page.keyboard.press("Enter");
        const bar = panel.getByRole("progressbar", { name: "Indexing progress" });
        await eventually(
          "the reindex under way",
          () => progressOf(bar),
          (p) => p !== null && p.max === 4,
        );

        await openByFeature(page, "Dashboard", "Dashboard");
        await openByFeature(page, "Search", "Search");
        // From the first frame of the panel: no "built just now", and no Rebuild to press. The status
        // is read first, as it waits for the panel to be drawn; a count of the buttons would not.
        assert.equal(await panel.getByTestId("index-status").textContent(), "Building the index…");
        assert.equal(
          await panel.getByRole("button", { name: /^(Rebuild|Build index)$/ }).count(),
          0,
          "no Rebuild offered",
        );

        await openByFeature(page, "Dashboard", "Dashboard");
        await eventually(
          "the reindex over in the back-end",
          () => invokeBackEnd(serve, "get_job_progress", { job: "reindex_semantic" }),
          null,
        );
        await openByFeature(page, "Search", "Search");
        await eventually(
          "the run's own report, shown on return",
          () => panel.getByTestId("index-notice").textContent(),
          "Indexed 4 notes · 4 passages · 8 already up to date.",
        );
        await visible(panel.getByRole("button", { name: "Rebuild" }));
        assert.match(await panel.getByTestId("index-status").textContent(), /^12 notes · 12 passages · built /);
        assert.equal(embedded() - before, 4, "each new note embedded once, by one run");
        model.pauseEmbeddings(0);
      },
    ],
    [
      "a Markdown import left running shows its progress on return, a second import is refused while it runs, and its result is shown, also when it ended while away",
      async ({ serve, page }) => {
        const imports = [];
        page.on("request", (request) => {
          if (request.url().endsWith("/ipc/import_markdown")) imports.push(JSON.parse(request.postData()).title);
        });
        const picker = () => page.getByLabel("Markdown files to import");
        const bar = page.getByRole("progressbar", { name: "Import progress" });
        const status = page.getByRole("status").filter({ hasText: /Import/ });
        await openByFeature(page, "All Documents", "Template Gallery");
        await whileHeld(page, "import_markdown", async () => {
          await picker().setInputFiles([
            markdownFile("Sowing.md", "# Sowing\n\nIn March."),
            markdownFile("Harvest.md", "# Harvest\n\nIn August."),
            markdownFile("Storing.md", "# Storing\n\nIn the cellar."),
          ]);
          await eventually(
            "the import under way",
            () => progressOf(bar),
            (p) => p !== null && p.max === 3,
          );
          await openByFeature(page, "Dashboard", "Dashboard");
          await openByFeature(page, "All Documents", "Template Gallery");
          await eventually(
            "the running import's progress shown again",
            () => progressOf(bar),
            (p) => p !== null && p.max === 3 && p.text === "Importing 0 of 3 files",
          );
          const button = page.getByRole("button", { name: "Importing…" });
          assert.equal(await button.isDisabled(), true, "Import Markdown waits while the import runs");
          // A second choice of files while it runs starts nothing.
          await picker().setInputFiles([markdownFile("Second.md", "# Second")]);
          assert.deepEqual(imports, ["Sowing"], "only the first import's first file sent so far");
        });
        await eventually("the import's result", () => status.textContent(), "Imported 3 notes.");
        await eventually("the progress gone with the result", () => bar.count(), 0);
        assert.deepEqual(imports, ["Sowing", "Harvest", "Storing"], "the second choice never imported");

        await whileHeld(page, "import_markdown", async () => {
          await picker().setInputFiles([
            markdownFile("Pruning.md", "# Pruning"),
            markdownFile("Mulching.md", "# Mulching"),
          ]);
          await eventually(
            "the second import under way",
            () => progressOf(bar),
            (p) => p !== null && p.max === 2,
          );
          await openByFeature(page, "Dashboard", "Dashboard");
        });
        const listed = async () => (await invokeBackEnd(serve, "list_documents", {})).map((doc) => doc.title);
        await eventually("both notes imported while away", async () => (await listed()).includes("Mulching"), true);
        await openByFeature(page, "All Documents", "Template Gallery");
        await eventually(
          "the result of the import that ended while away",
          () => status.textContent(),
          "Imported 2 notes.",
        );
        await visible(page.getByRole("button", { name: "Import Markdown" }));
      },
    ],
    [
      "a voice download left running shows its bytes again when the reader opens, and the voice is fetched once",
      async ({ serve, page, host }) => {
        const alba = "/en_GB-alba-medium.onnx";
        let panel = await openReadAloud(page, serve);
        await panel.getByRole("combobox", { name: "Piper voice" }).selectOption("en_GB-alba-medium");
        await (await visible(panel.getByRole("button", { name: /^Download \d+ MB and start$/ }))).click();
        let bar = panel.getByRole("progressbar", { name: "Download progress" });
        await eventually(
          "part of Alba's model received",
          () => progressOf(bar),
          (p) => p !== null && p.now > 0 && p.now < SLOW_MODEL_BYTES,
        );

        await page.keyboard.press("Escape");
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("heading", { name: "Dashboard", level: 1 }));
        panel = await openReadAloud(page, serve);
        bar = panel.getByRole("progressbar", { name: "Download progress" });
        await eventually(
          "the running download's bytes shown again",
          () => progressOf(bar),
          (p) => p !== null && p.now > 0 && p.max === SLOW_MODEL_BYTES,
        );
        await eventually("the download over and its progress gone", () => bar.count(), 0);
        assert.deepEqual(await panel.getByRole("alert").allTextContents(), [], "no error shown");
        await eventually(
          "Alba listed as installed",
          () => panel.getByRole("option", { name: /^Alba .* \d+ MB$/ }).count(),
          1,
        );
        assert.equal(host.asked.filter((path) => path.endsWith(alba)).length, 1, "Alba's model fetched once");
        await page.keyboard.press("Escape");
      },
    ],
  ],
});
