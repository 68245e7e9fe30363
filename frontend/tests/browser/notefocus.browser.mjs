// Where the keyboard stands on the note page: the history and footnotes
// panels beside the note on a wide window (the note stays usable) and as a
// dialog on a narrower one; the focus kept inside a panel whose pressed
// button is disabled while its call runs; the palette over an open dialog;
// the Copy Block dialog giving the focus back to its block; the outline's
// stats card below the toolbar while the note scrolls; the header's Saved
// time on one line.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible, whileHeld } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-52";
const PASSWORD = "Keeps-Its-Place-of-2026";
const BLOCKS = 60;

/** A note made through the back-end whose blocks hold `texts`, in order; its id. */
async function noteWith(serve, title, texts) {
  const note = await invokeBackEnd(serve, "create_document", { title, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  await invokeBackEnd(serve, "update_block", { id: first.id, content: texts[0] });
  for (let i = 1; i < texts.length; i += 1) {
    await invokeBackEnd(serve, "create_block", {
      documentId: note.id,
      blockType: "text",
      content: texts[i],
      position: i,
      parentId: null,
    });
  }
  return note.id;
}

const storedTexts = async (serve, documentId) =>
  (await invokeBackEnd(serve, "get_document_blocks", { documentId })).map((block) => block.content);
const inputs = (page) => page.locator("[data-block-input]");
const rows = (page) => page.locator('[id^="block-"]');

async function openNote(page, origin, id) {
  await page.goto(`${origin}/documents/${id}`);
  await visible(inputs(page));
}

/** Whether the focus is on the element, or inside it. */
const focusIn = (locator) => locator.evaluate((element) => element.contains(document.activeElement));
/** Opens the history panel from its toolbar button by the keyboard; answers the panel. */
async function openHistory(page) {
  const opener = page.getByRole("button", { name: "Version history", exact: true });
  await opener.focus();
  await page.keyboard.press("Enter");
  const panel = await visible(page.getByRole("complementary", { name: "History" }));
  await eventually("the focus inside the history panel once it opened", () => focusIn(panel), true);
  return { opener, panel };
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  async prepare({ serve, page }) {
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
    const texts = Array.from({ length: BLOCKS }, (_, i) => `Line ${i} of the field notes.`);
    const noteId = await noteWith(serve, "Field notes", texts);
    const otherId = await noteWith(serve, "Destination", ["Already here."]);
    return { noteId, otherId, texts };
  },

  tests: [
    [
      "from 1280 px the history panel lies beside the note: no dialog, the note is edited while it is open, Tab reaches the page, Escape closes it",
      async ({ serve, page, noteId, texts }) => {
        await page.setViewportSize({ width: 1280, height: 900 });
        await openNote(page, serve.origin, noteId);
        const { opener, panel } = await openHistory(page);
        await eventually("no dialog over the page", () => page.getByRole("dialog").count(), 0);
        // The pointer reaches the note beside the panel, and what is typed there is stored.
        await inputs(page).nth(2).click();
        await page.keyboard.press("End");
        await page.keyboard.type(" Seen today.");
        await page.getByRole("textbox", { name: "Title" }).click();
        texts[2] = `${texts[2]} Seen today.`;
        await eventually("the words typed beside the open panel stored", () => storedTexts(serve, noteId), texts);
        await visible(panel);
        // Tab goes on from the panel's last stop to the page.
        await panel.getByRole("button", { name: "Save version" }).focus();
        let left = false;
        for (let press = 0; press < 40 && !left; press += 1) {
          await page.keyboard.press("Tab");
          left = !(await focusIn(panel));
        }
        assert.ok(left, "Tab leaves the panel for the page");
        await panel.getByRole("button", { name: "Save version" }).focus();
        await page.keyboard.press("Escape");
        await eventually(
          "the panel closed by Escape",
          () => page.getByRole("complementary", { name: "History" }).count(),
          0,
        );
        await eventually("the focus back on the button that opened it", () => focusIn(opener), true);
      },
    ],
    [
      "Save version and a confirmed Restore pressed by the keyboard keep the focus on their button, so Escape still closes the panel, at 1100 px and at 1400 px",
      async ({ serve, page, noteId }) => {
        for (const width of [1100, 1400]) {
          await page.setViewportSize({ width, height: 900 });
          await openNote(page, serve.origin, noteId);
          const { opener, panel } = await openHistory(page);
          // What holds the keyboard: the dialog below 1280 px, the panel itself from there.
          const holder = width < 1280 ? page.getByRole("dialog", { name: "History" }) : panel;
          const save = panel.getByRole("button", { name: "Save version" });
          await save.focus();
          await whileHeld(page, "snapshot_document", async () => {
            await page.keyboard.press("Enter");
            await eventually(
              `at ${width} px, Save version disabled while its call runs`,
              () => save.isDisabled(),
              true,
            );
            await eventually(`at ${width} px, the focus kept inside while the save runs`, () => focusIn(holder), true);
          });
          await eventually(
            `at ${width} px, the save's status`,
            () => panel.getByRole("status").textContent(),
            /^(Version saved\.|This note is already saved exactly as it is\.)$/,
          );
          await eventually(
            `at ${width} px, the focus back on Save version once it is enabled`,
            () => focusIn(save),
            true,
          );
          const restore = panel.locator("[data-version]").first().getByRole("button", { name: "Restore" });
          await restore.focus();
          page.once("dialog", (dialog) => void dialog.accept());
          await whileHeld(page, "restore_document_version", async () => {
            await page.keyboard.press("Enter");
            await eventually(`at ${width} px, Restore disabled while its call runs`, () => restore.isDisabled(), true);
            await eventually(
              `at ${width} px, the focus kept inside while the restore runs`,
              () => focusIn(holder),
              true,
            );
          });
          await visible(panel.getByText("Version restored."));
          await eventually(`at ${width} px, the focus inside after the restore`, () => focusIn(holder), true);
          await page.keyboard.press("Escape");
          await eventually(
            `at ${width} px, the panel closed by Escape`,
            () => page.getByRole("complementary", { name: "History" }).count(),
            0,
          );
          await eventually(`at ${width} px, the focus back on the button that opened it`, () => focusIn(opener), true);
        }
      },
    ],
    [
      "Ctrl+K over the history dialog: the palette takes the focus, Escape closes the palette only, and the next Escape the dialog",
      async ({ serve, page, noteId }) => {
        await page.setViewportSize({ width: 1100, height: 900 });
        await openNote(page, serve.origin, noteId);
        await openHistory(page);
        const dialog = page.getByRole("dialog", { name: "History" });
        await visible(dialog);
        await page.keyboard.press("Control+k");
        const field = await visible(page.getByRole("combobox", { name: "Search documents and commands" }));
        await eventually("the palette's field focused over the dialog", () => focusIn(field), true);
        await page.keyboard.press("Escape");
        await eventually("the palette closed", () => page.getByRole("dialog", { name: "Command palette" }).count(), 0);
        await eventually("the history dialog still open", () => dialog.count(), 1);
        await eventually("the focus back inside the history dialog", () => focusIn(dialog), true);
        await page.keyboard.press("Escape");
        await eventually("the history dialog closed by the next Escape", () => dialog.count(), 0);
      },
    ],
    [
      "the Copy Block dialog gives the focus back to its block, closed by Escape and after a copy",
      async ({ serve, page, noteId, otherId, texts }) => {
        await page.setViewportSize({ width: 1400, height: 900 });
        await openNote(page, serve.origin, noteId);
        const place = 4;
        const openCopy = async () => {
          await rows(page).nth(place).hover();
          await rows(page).nth(place).getByRole("button", { name: "Copy to another document" }).click();
          return visible(page.getByRole("dialog", { name: "Copy Block" }));
        };
        const blockFocused = () => focusIn(inputs(page).nth(place));
        let dialog = await openCopy();
        await page.mouse.move(5, 5);
        await page.keyboard.press("Escape");
        await eventually("the dialog closed by Escape", () => dialog.count(), 0);
        await eventually("the focus in the block after Escape", blockFocused, true);
        dialog = await openCopy();
        await dialog.getByRole("combobox").selectOption(otherId);
        await dialog.getByRole("button", { name: "Copy", exact: true }).click();
        await eventually("the dialog closed after the copy", () => dialog.count(), 0);
        await eventually("the focus in the block after the copy", blockFocused, true);
        await eventually(
          "the copy stored in the other note",
          () => storedTexts(serve, otherId),
          function holdsTheCopy(stored) {
            return stored.includes(texts[place]) && stored.includes("Already here.");
          },
        );
      },
    ],
    [
      "the outline's stats card stays below the toolbar as the note scrolls, and its Goal button takes the pointer",
      async ({ serve, page, noteId }) => {
        await page.setViewportSize({ width: 1400, height: 900 });
        await openNote(page, serve.origin, noteId);
        await inputs(page)
          .nth(BLOCKS - 1)
          .scrollIntoViewIfNeeded();
        const goal = page
          .getByRole("complementary", { name: "Outline and word count" })
          .getByRole("button", { name: "Goal" });
        await eventually(
          "the Goal button below the toolbar and the one element under the pointer there",
          () =>
            goal.evaluate((button) => {
              const toolbar = document.querySelector("main header").getBoundingClientRect();
              const box = button.getBoundingClientRect();
              const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
              return {
                scrolled: document.querySelector("main .overflow-auto").scrollTop > 0,
                below: box.top >= toolbar.bottom,
                hit: button.contains(hit),
              };
            }),
          { scrolled: true, below: true, hit: true },
        );
      },
    ],
    [
      "at 900 px the header's Saved time stands on one line, the note in a folder of a long name",
      async ({ serve, page, noteId }) => {
        const folder = await invokeBackEnd(serve, "create_folder", { name: "Observations from the allotment, spring" });
        await invokeBackEnd(serve, "move_document", { id: noteId, folderId: folder.id });
        await page.setViewportSize({ width: 900, height: 800 });
        await openNote(page, serve.origin, noteId);
        await inputs(page).nth(0).click();
        await page.keyboard.press("End");
        await page.keyboard.type(" More.");
        await page.getByRole("textbox", { name: "Title" }).click();
        const saved = await visible(page.getByText(/^Saved /));
        // The line boxes of its text (the element itself is one box, being a flex item).
        const lines = (element) => {
          const range = document.createRange();
          range.selectNodeContents(element);
          return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
        };
        await eventually("the Saved time's lines", () => saved.evaluate(lines), 1);
        await page.setViewportSize({ width: 1400, height: 900 });
      },
    ],
  ],
});
