// Where the keys go when the screen changes, and what a screen reader hears
// of a note's blocks, over the real back-end: a note that opens takes the
// keys in its title (a new note's "Untitled" selected, so typing replaces
// it), any other screen in its main heading or region, never the page's
// body; blocks and task boxes are named by what they are, the row's move
// keys are told, All notes' selection toggles keep one name, and the "[["
// picker's "Create ..." option can be read.
import assert from "node:assert/strict";
import { axeFindings } from "./axe.mjs";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Keys-Go-Where-I-Look-2026";

/** What holds the keys: "body", "title <selected text> <caret>", "heading <text>", "main", or the element's role and name. */
const keyHolder = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "body";
    if (active instanceof HTMLTextAreaElement && active.getAttribute("aria-label") === "Title") {
      return `title [${active.value.slice(active.selectionStart, active.selectionEnd)}] ${active.selectionEnd}/${active.value.length}`;
    }
    if (active.tagName === "H1") return `heading ${active.textContent}`;
    if (active.tagName === "MAIN") return "main";
    const main = document.querySelector("main");
    return `${main?.contains(active) ? "in main" : "outside main"}: ${active.tagName} ${active.getAttribute("aria-label") ?? active.textContent}`;
  });

async function openedNote(page) {
  await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
  return shownNoteId(page);
}

async function storedTitle(serve, id) {
  return (await invokeBackEnd(serve, "get_document", { id }))?.title;
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a blank note opens with its stored Untitled selected in the title, and what is typed next replaces it",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await (await visible(page.getByRole("button", { name: "Start Blank" }))).click();
        const id = await openedNote(page);
        await eventually(
          "the title holding the keys, its text selected",
          () => keyHolder(page),
          "title [Untitled] 8/8",
        );
        await page.keyboard.type("Trip plan");
        await eventually("the typed title stored", () => storedTitle(serve, id), "Trip plan");
      },
    ],
    [
      "a note made from a template, from quick capture or from the day screen opens with the caret at the end of its title",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/documents/new`);
        const card = await visible(page.locator("[data-template]").first());
        const name = await card.locator("span").first().textContent();
        await card.click();
        await openedNote(page);
        await eventually(
          "the template's note title holding the caret",
          () => keyHolder(page),
          `title [] ${name.length}/${name.length}`,
        );

        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("heading", { name: "Dashboard", level: 1 }));
        await page.keyboard.press("Control+Shift+N");
        const capture = await visible(page.getByRole("dialog", { name: "Quick capture" }));
        await capture.getByRole("button", { name: /^Quick Note/ }).click();
        await capture.getByLabel("Capture text").fill("Call the ferry office");
        await page.keyboard.press("Control+Enter");
        const captured = await openedNote(page);
        const capturedTitle = await storedTitle(serve, captured);
        await eventually(
          "the captured note's title holding the caret",
          () => keyHolder(page),
          `title [] ${capturedTitle.length}/${capturedTitle.length}`,
        );

        await page.goto(`${serve.origin}/daily`);
        await (await visible(page.getByRole("button", { name: "Create Entry" }))).click();
        const daily = await openedNote(page);
        const dailyTitle = await storedTitle(serve, daily);
        assert.match(dailyTitle, /^Daily Note - /);
        await eventually(
          "the day's note title holding the caret",
          () => keyHolder(page),
          `title [] ${dailyTitle.length}/${dailyTitle.length}`,
        );
      },
    ],
    [
      "a note chosen in the palette takes the keys in its title; a screen opened from the sidebar in its heading",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("heading", { name: "Dashboard", level: 1 }));
        await page.keyboard.press("Control+k");
        await (
          await visible(page.getByRole("dialog", { name: "Command palette" }))
        )
          .getByLabel("Search documents and commands")
          .fill("Trip plan");
        await visible(page.getByRole("dialog", { name: "Command palette" }).getByRole("option", { name: /Trip plan/ }));
        await page.keyboard.press("Enter");
        await openedNote(page);
        await eventually("the opened note's title holding the caret", () => keyHolder(page), "title [] 9/9");

        const features = page.getByRole("navigation", { name: "Features" });
        for (const [label, heading] of [
          ["Tasks", "Tasks"],
          ["Dashboard", "Dashboard"],
          ["Trash", "Trash"],
        ]) {
          const link = features.getByRole("button", { name: label, exact: true });
          await link.focus();
          await page.keyboard.press("Enter");
          await eventually(
            `the ${label} screen's heading holding the keys`,
            () => keyHolder(page),
            `heading ${heading}`,
          );
        }
      },
    ],
    [
      "after a bulk Add tag on All notes the keys are on the screen's heading, not the body",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/library`);
        const toggle = await visible(page.getByRole("button", { name: "Select Trip plan", exact: true }));
        assert.equal(await toggle.getAttribute("aria-pressed"), "false");
        await toggle.click();
        // One name in both states; the state is told by aria-pressed alone.
        await eventually(
          "the toggle pressed under the same name",
          () => page.getByRole("button", { name: "Select Trip plan", exact: true }).getAttribute("aria-pressed"),
          "true",
        );
        await page.getByLabel("Tag to add or remove").fill("travel");
        await page.getByRole("button", { name: "Add tag", exact: true }).click();
        await visible(page.getByRole("status").filter({ hasText: /1/ }));
        await eventually("the All notes heading holding the keys", () => keyHolder(page), "heading All notes");
        assert.deepEqual(
          (await invokeBackEnd(serve, "list_documents", {})).find((note) => note.title === "Trip plan").tags,
          ["travel"],
        );
      },
    ],
    [
      "blocks are named by their kind, task boxes by their text, and the move keys are told",
      async ({ serve, page }) => {
        const made = await invokeBackEnd(serve, "create_document", { title: "Packing", templateId: "blank" });
        const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: made.id });
        await invokeBackEnd(serve, "update_block", { id: first.id, blockType: "heading1", content: "Bags" });
        const rest = [
          ["quote", "Travel light"],
          ["task", "Buy a padlock"],
          ["task", ""],
          ["text", "Socks"],
        ];
        for (const [at, [blockType, content]] of rest.entries()) {
          await invokeBackEnd(serve, "create_block", {
            documentId: made.id,
            blockType,
            content,
            position: at + 1,
            parentId: null,
          });
        }
        await page.goto(`${serve.origin}/documents/${made.id}`);
        await visible(page.locator("[data-block-input]").nth(4));
        const fields = page.locator("[data-block-input]");
        await eventually(
          "each block's field named by its kind",
          () => fields.evaluateAll((all) => all.map((field) => field.getAttribute("aria-label"))),
          ["Heading 1", "Quote", "Task", "Task", "Text"],
        );
        await eventually(
          "the move keys told on every block",
          () => fields.evaluateAll((all) => [...new Set(all.map((field) => field.getAttribute("aria-keyshortcuts")))]),
          ["Alt+Shift+ArrowUp Alt+Shift+ArrowDown"],
        );
        await visible(page.getByRole("checkbox", { name: "Buy a padlock", exact: true }));
        await visible(page.getByRole("checkbox", { name: "Task", exact: true }));
        await visible(page.getByRole("textbox", { name: "Quote", exact: true }));
      },
    ],
    [
      "the link picker's Create option reads with enough contrast",
      async ({ page }) => {
        const last = page.locator("[data-block-input]").last();
        await last.click();
        await page.keyboard.press("End");
        await page.keyboard.type(" [[Nowhere yet");
        const picker = await visible(page.getByRole("listbox", { name: "Link picker" }));
        await visible(picker.getByRole("option", { name: 'Create "Nowhere yet"' }));
        assert.deepEqual(await axeFindings(page, '[role="listbox"][aria-label="Link picker"]'), []);
        await page.keyboard.press("Escape");
      },
    ],
  ],
});
