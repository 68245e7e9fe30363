// Read-aloud in the reader against the real back-end, whose speech engine is
// the test kit's stand-in (it writes a WAV of the passage's bytes and speaks
// no word): the offered voices, a chapter read piece by piece, the speed kept.
import assert from "node:assert/strict";
import { chmodSync, copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, repoRoot, shots, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-73";
const PASSWORD = "Listens-While-Cooking-2026";
const VOICE = "en_US-lessac-medium";
const STAND_IN = join(repoRoot, "src", "testing", "testdata", "piper_engine_stand_in.sh");

const BOOK = {
  id: "heron-book",
  title: "The Heron",
  author: "Ada Writer",
  file_type: "txt",
  color: "from-teal-700 to-teal-900",
  chapters: [
    {
      title: "By the Water",
      content: "The heron stood still by the water. It waited for a long time.\n\nThen it flew away over the hills.",
      order: 0,
    },
  ],
  created_at: "2026-03-01T10:00:00.000Z",
};

/** The engine and one voice installed, as an install leaves them. */
function placeEngine(dataDir) {
  const piper = join(dataDir, "piper");
  mkdirSync(join(piper, "voices"), { recursive: true });
  copyFileSync(STAND_IN, join(piper, "piper"));
  chmodSync(join(piper, "piper"), 0o755);
  writeFileSync(join(piper, "voices", `${VOICE}.onnx`), "model");
  writeFileSync(join(piper, "voices", `${VOICE}.onnx.json`), "{}");
}

const piperFile = (serve, name) => join(serve.dataDir, "piper", name);
const engineRuns = (serve) => {
  const path = piperFile(serve, "stand-in-runs");
  return existsSync(path)
    ? readFileSync(path, "utf8")
        .split("\n")
        .filter((line) => line !== "" && line !== "overlap")
    : [];
};

export default browserSuite({
  serve: { initialPassword: INITIAL, prepareData: placeEngine },
  window: { width: 1400, height: 900 },

  tests: [
    [
      "the reader's voice panel lists the offered voices, the installed one chosen",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await invokeBackEnd(serve, "add_library_book", { book: BOOK });
        await page.goto(`${serve.origin}/reading`);
        await (await visible(page.getByRole("button", { name: "Open The Heron", exact: true }))).click();
        await visible(page.locator("[data-reader-page]"));
        await page.keyboard.press("l");
        const panel = await visible(page.getByRole("dialog", { name: "Read aloud" }));
        const voices = panel.getByRole("combobox", { name: "Piper voice" });
        await eventually("the installed voice chosen", () => voices.inputValue(), VOICE);
        const amy = panel.getByRole("option", { name: "Amy · en-US · medium · 63 MB — not downloaded", exact: true });
        await eventually("a voice not downloaded listed as such", () => amy.count(), 1);
        await eventually("play offered", () => panel.getByRole("button", { name: "Play" }).isEnabled(), true);
        await visible(panel.getByText("2 sentences queued"));
        await page.screenshot({ path: join(shots, "reader-read-aloud.png") });
      },
    ],
    [
      "play reads the chapter piece by piece through the engine and ends idle",
      async ({ serve, page }) => {
        const panel = page.getByRole("dialog", { name: "Read aloud" });
        // The engine waits with the first piece until told, so the speaking state can be seen.
        writeFileSync(piperFile(serve, "stand-in-mode"), "hold");
        await panel.getByRole("button", { name: "Play" }).click();
        await visible(panel.getByText("Reading…"));
        await eventually("the first piece sent to the engine", () => engineRuns(serve).length, 1);
        await page.screenshot({ path: join(shots, "reader-read-aloud-speaking.png") });
        rmSync(piperFile(serve, "stand-in-mode"));
        writeFileSync(piperFile(serve, "stand-in-release"), "");
        await eventually("both pieces synthesised", () => engineRuns(serve).length, 2);
        await eventually("the reading ended", () => panel.getByText("2 sentences queued").count(), 1);
        await visible(panel.getByText("Press play to start from the top of this chapter."));
        assert.equal(await panel.getByRole("alert").count(), 0, "no error shown");
        assert.ok(
          engineRuns(serve).every((run) => run.includes(`${VOICE}.onnx`)),
          engineRuns(serve).join("\n"),
        );
      },
    ],
    [
      "the speed is kept for the next opening",
      async ({ page }) => {
        const panel = page.getByRole("dialog", { name: "Read aloud" });
        await panel.getByRole("slider", { name: "Speed" }).fill("1.5");
        await visible(panel.getByText("1.50×"));
        await eventually(
          "the speed stored",
          () => page.evaluate(() => JSON.parse(localStorage.getItem("ostravell.reader.speech.v1") ?? "{}")),
          { piperVoiceId: VOICE, rate: 1.5 },
        );
        await page.keyboard.press("Escape");
        await page.keyboard.press("Escape");
        await visible(page.getByRole("heading", { name: "The Library" }));
      },
    ],
  ],
});
