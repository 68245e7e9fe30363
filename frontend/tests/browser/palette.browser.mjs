// The command palette and quick capture over a real vault: while either is
// open every key goes to it and none to the note behind; the palette ranks
// notes, screens and actions, runs the chosen one and remembers what was used
// across a reload; quick capture makes a note or a task in one step.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn, blankNote, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-52";
const PASSWORD = "Palette-Keys-2026";

const palette = (page) => page.getByRole("dialog", { name: "Command palette" });
const search = (page) => palette(page).getByRole("combobox", { name: "Search documents and commands" });
const options = (page) => palette(page).getByRole("option");
const optionLabels = async (page) =>
  (await options(page).allTextContents()).map((text) => text.replace(/\d{1,2}\/\d{1,2}\/\d{4}$/, ""));
const selectedLabel = async (page) =>
  (await palette(page).locator('[role="option"][aria-selected="true"]').textContent())?.replace(
    /\d{1,2}\/\d{1,2}\/\d{4}$/,
    "",
  );
const blockInputs = (page) => page.locator("[data-block-input]");
const focusedBlock = (page) => page.evaluate(() => document.activeElement?.hasAttribute("data-block-input") ?? false);

async function openPalette(page) {
  await page.keyboard.press("Control+k");
  await visible(search(page));
  await eventually(
    "the palette's search box focused",
    () => search(page).evaluate((input) => input === document.activeElement),
    true,
  );
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "keys typed while the palette is open stay in it, and Escape gives the caret back to the note",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        const stored = async () => (await invokeBackEnd(serve, "get_document_blocks", { documentId: id }))[0]?.content;
        await blockInputs(page).first().click();
        await page.keyboard.type("Kept text");
        await eventually("the note's first words stored", stored, "Kept text");

        await openPalette(page);
        await page.keyboard.type("zzqx");
        await eventually("the typed text in the palette's search box", () => search(page).inputValue(), "zzqx");
        await visible(palette(page).getByText("No results found"));
        // Tab goes round inside the palette, never out to the page.
        for (let i = 0; i < 3; i += 1) await page.keyboard.press("Tab");
        await eventually(
          "the focus still inside the palette",
          () => palette(page).evaluate((dialog) => dialog.contains(document.activeElement)),
          true,
        );
        await page.screenshot({ path: join(shots, "palette-no-results.png") });

        await page.keyboard.press("Escape");
        await eventually("the palette closed", () => palette(page).count(), 0);
        await eventually("the focus back in the note's block", () => focusedBlock(page), true);
        // Had any key of the palette reached the note, it would stand before this one.
        await page.keyboard.type("!");
        await eventually("the note's text with only its own keys", stored, "Kept text!");
        await eventually("the block on screen", () => blockInputs(page).first().textContent(), "Kept text!");
      },
    ],
    [
      "Ctrl+K ranks notes, screens and actions and runs the chosen one",
      async ({ serve, page }) => {
        const garden = await invokeBackEnd(serve, "create_document", { title: "Garden plans", templateId: "blank" });
        await invokeBackEnd(serve, "create_document", { title: "Grocery list", templateId: "blank" });
        // The palette lists the notes the page has loaded: a fresh page loads them all.
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("navigation", { name: "Features" }));

        await openPalette(page);
        await page.keyboard.type("gv");
        await eventually("Graph View first for 'gv'", async () => (await optionLabels(page))[0], "Graph View");
        await page.keyboard.press("Enter");
        await page.waitForURL(/\/graph$/);
        await eventually("the palette closed after running", () => palette(page).count(), 0);

        await openPalette(page);
        await page.keyboard.type("new");
        await eventually(
          "New Folder, then New Document, for 'new'",
          async () => (await optionLabels(page)).slice(0, 2),
          ["New Folder", "New Document"],
        );
        await page.keyboard.press("ArrowDown");
        await eventually("the second row highlighted", () => selectedLabel(page), "New Document");
        await page.keyboard.press("Enter");
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        const made = shownNoteId(page);
        await eventually(
          "the new note made by the palette",
          async () => (await invokeBackEnd(serve, "get_document", { id: made }))?.title,
          "Untitled",
        );
        // The new note's page has drawn its title and first block before the palette opens over it.
        await visible(page.getByRole("textbox", { name: "Title" }));
        await visible(page.locator("[data-block-input]").first());

        await openPalette(page);
        await page.keyboard.type("garden");
        await eventually("the palette's query", () => search(page).inputValue(), "garden");
        await visible(
          palette(page)
            .getByRole("group", { name: "Documents" })
            .getByRole("option", { name: /Garden plans/ }),
        );
        await page.screenshot({ path: join(shots, "palette-documents.png") });
        await palette(page)
          .getByRole("option", { name: /Garden plans/ })
          .click();
        await page.waitForURL(new RegExp(`/documents/${garden.id}$`));

        // The record of use survives a reload: with no query the latest used come first.
        await page.reload();
        await visible(page.getByRole("navigation", { name: "Features" }));
        await openPalette(page);
        const firstOf = async (group) =>
          (await palette(page).getByRole("group", { name: group }).getByRole("option").first().textContent())?.replace(
            /\d{1,2}\/\d{1,2}\/\d{4}$/,
            "",
          );
        await eventually(
          "the entries used first in their groups",
          async () => [await firstOf("Quick Actions"), await firstOf("Navigation"), await firstOf("Documents")],
          ["New Document", "Graph View", "Garden plans"],
        );
        await page.screenshot({ path: join(shots, "palette-recent.png") });
        await page.keyboard.press("Escape");
        await eventually("the palette closed", () => palette(page).count(), 0);
      },
    ],
    [
      "quick capture makes a note with the whole text and a task in the task list",
      async ({ serve, page }) => {
        const capture = page.getByRole("dialog", { name: "Quick capture" });
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("navigation", { name: "Features" }));
        await page.keyboard.press("Control+Shift+N");
        await visible(capture.getByRole("heading", { name: "Quick Capture" }));
        await capture.getByRole("button", { name: /Quick Idea/ }).click();
        // The 60th character of the text is one that takes two code units.
        const text = `${"Grow tomatoes on the balcony, facing south, in rain water".padEnd(59, ".")}🍅 and basil, then patience`;
        const box = capture.getByRole("textbox", { name: "Capture text" });
        await eventually(
          "the capture text box focused",
          () => box.evaluate((field) => field === document.activeElement),
          true,
        );
        assert.equal(await box.getAttribute("placeholder"), "Start typing... (Ctrl+Enter to save)");
        await page.keyboard.type(text);
        await page.screenshot({ path: join(shots, "quick-capture.png") });
        await page.keyboard.press("Control+Enter");
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        const id = shownNoteId(page);
        await eventually(
          "the captured note's title, its first 60 characters",
          async () => (await invokeBackEnd(serve, "get_document", { id }))?.title,
          [...text].slice(0, 60).join(""),
        );
        await eventually(
          "the captured text as a callout block",
          async () =>
            (await invokeBackEnd(serve, "get_document_blocks", { documentId: id }))
              .filter((b) => b.block_type === "callout")
              .map((b) => b.content),
          [text],
        );
        await eventually("quick capture closed", () => capture.count(), 0);

        await page.keyboard.press("Control+Shift+N");
        await capture.getByRole("button", { name: /Quick Task/ }).click();
        await capture.getByRole("textbox", { name: "Capture text" }).fill("  Water the plants  ");
        await capture.getByRole("button", { name: "Save", exact: true }).click();
        await page.waitForURL(/\/tasks$/);
        await eventually(
          "the captured task stored",
          async () => (await invokeBackEnd(serve, "list_tasks", {})).map((task) => task.title),
          (titles) => titles.includes("Water the plants"),
        );
      },
    ],
  ],
});
