// The reader by keyboard, over the real back-end: a book opened from the
// shelf by Enter gives the keys to its reading area (named by the book), not
// to the Library button, so Space pages as in every reader; Shift+Space, the
// arrows, Home and End scroll the chapter; the reader's own keys (the
// chapter arrows) stay; and axe finds nothing serious on a long chapter.
import assert from "node:assert/strict";
import { axeFindings } from "./axe.mjs";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-67";
const PASSWORD = "Pages-With-The-Space-2026";
const TITLE = "The Long Road";

const paragraphs = Array.from(
  { length: 120 },
  (_, at) => `Paragraph ${at + 1}. The road ran on over the hills and down into the valley, where the river turned.`,
);
const BOOK = {
  id: "long-road",
  title: TITLE,
  author: "Ada Writer",
  file_type: "txt",
  color: "from-teal-700 to-teal-900",
  chapters: [
    { title: "Setting out", content: paragraphs.join("\n\n"), order: 0 },
    { title: "Arriving", content: "The town at last.", order: 1 },
  ],
  created_at: "2026-03-01T10:00:00.000Z",
};

const keyHolder = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "body";
    return `${active.getAttribute("role") ?? active.tagName.toLowerCase()} ${active.getAttribute("aria-label") ?? active.textContent.trim()}`;
  });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a book opened by Enter gives the keys to its reading area; Space, Shift+Space, the arrows, Home and End scroll it; axe finds nothing serious",
      async ({ serve, page }) => {
        await invokeBackEnd(serve, "add_library_book", { book: BOOK });
        await page.goto(`${serve.origin}/reading`);
        await (await visible(page.getByRole("button", { name: `Open ${TITLE}`, exact: true }))).focus();
        await page.keyboard.press("Enter");
        const reader = await visible(page.getByRole("dialog", { name: TITLE }));
        const area = reader.getByRole("region", { name: TITLE });
        await eventually("the reading area holding the keys", () => keyHolder(page), `region ${TITLE}`);
        assert.deepEqual(await axeFindings(page), [], "axe on the reader with a long chapter");

        const top = () => area.evaluate((element) => Math.round(element.scrollTop));
        const bottom = () => area.evaluate((element) => element.scrollHeight - element.clientHeight);
        const still = async () => {
          // Smooth scrolling: the place is read once it stopped moving.
          let last = -1;
          return eventually(
            "the scrolling to stop",
            async () => {
              const now = await top();
              const stopped = now === last;
              last = now;
              await new Promise((done) => setTimeout(done, 100));
              return stopped ? now : null;
            },
            (value) => value !== null,
          );
        };
        const steps = [
          ["Space", (before, after) => after > before],
          ["Space", (before, after) => after > before],
          ["Shift+Space", (before, after) => after < before],
          ["ArrowDown", (before, after) => after > before],
          ["ArrowUp", (before, after) => after < before],
          ["End", async (_, after) => after >= (await bottom()) - 4],
          ["Home", (_, after) => after === 0],
          ["PageDown", (before, after) => after > before],
        ];
        for (const [key, moved] of steps) {
          const before = await still();
          await page.keyboard.press(key);
          await eventually(`${key} to scroll the chapter`, async () => moved(before, await still()), true);
          await visible(reader);
        }
        await eventually("the keys still on the reading area", () => keyHolder(page), `region ${TITLE}`);

        // The panels opened by their keys over the long chapter: nothing serious either.
        for (const [key, panel] of [
          ["t", "Contents"],
          ["f", "Search this book"],
        ]) {
          await page.keyboard.press(key);
          await visible(reader.getByText(panel, { exact: true }));
          assert.deepEqual(await axeFindings(page), [], `axe on the reader with ${panel} open`);
          await page.keyboard.press("Escape");
          await eventually(`${panel} closed`, () => reader.getByText(panel, { exact: true }).count(), 0);
          await eventually(
            `the keys back on the reading area after ${panel}`,
            () => keyHolder(page),
            `region ${TITLE}`,
          );
        }

        // The reader's own keys stay: ArrowRight turns to the next chapter.
        await page.keyboard.press("ArrowRight");
        await visible(reader.getByRole("heading", { name: "Arriving", level: 1 }));
        await page.keyboard.press("Escape");
        await eventually("the reader closed by Escape", () => page.getByRole("dialog", { name: TITLE }).count(), 0);
      },
    ],
  ],
});
