// Writing at speed in the block editor of a fresh vault: keys typed right
// after Enter land in the new block, a "/" inside a word or an address stays
// text, a nested page keeps the block's text, a new table has its two
// columns, and a drag over a block's text selects it for the toolbar. What
// the back-end stored is read back through the loopback shell.
import { endSuite, eventually, invokeBackEnd, openBrowser, startServe, visible } from "./harness.mjs";
import { blankNote, firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Types-Faster-Than-It-Saves-9";
const KEY_GAP_MS = 20;

const inputs = (page) => page.locator("[data-block-input]");
const rowTypes = (page) => page.locator('[id^="block-"]').evaluateAll((rows) => rows.map((row) => row.getAttribute("data-block-type")));
const shownTexts = (page) => inputs(page).evaluateAll((all) => all.map((input) => input.textContent));

/** The note's stored blocks as [type, text] in their stored order. */
async function storedBlocks(serve, documentId) {
  const blocks = await invokeBackEnd(serve, "get_document_blocks", { documentId });
  return blocks.map((block) => [block.block_type, block.content]);
}

/** Types keys the way a quick writer does: each key KEY_GAP_MS after the one before. */
async function typeFast(page, text) {
  await page.keyboard.type(text, { delay: KEY_GAP_MS });
}
async function pressFast(page, key) {
  await page.keyboard.press(key, { delay: KEY_GAP_MS });
}

/** Leaves the block being edited (its text is saved at once) by going to the title. */
async function leaveBlocks(page) {
  await page.getByRole("textbox", { name: "Title" }).click();
}

export default {
  async setup() {
    const serve = await startServe({ initialPassword: INITIAL });
    const browser = await openBrowser({ width: 1400, height: 900 });
    const page = browser.page;
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
    return { serve, browser, page, errors };
  },

  teardown: endSuite,

  tests: [
    [
      "keys typed right after Enter land in the new block, shown and stored in order",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        // The back-end's answers to the new blocks are held until the typing is done, as on a
        // busy machine or in a long note, where they come after the next keys.
        let release;
        const typed = new Promise((done) => (release = done));
        const held = [];
        await page.route("**/ipc/create_block", (route) => {
          const passed = typed.then(() => route.continue());
          held.push(passed);
          return passed;
        });
        try {
          await inputs(page).first().click();
          await typeFast(page, "Hello");
          await pressFast(page, "Enter");
          await typeFast(page, "World");
          await pressFast(page, "Enter");
          await typeFast(page, "Again");
          await eventually("the three blocks on the page before any answer", () => shownTexts(page), ["Hello", "World", "Again"]);
        } finally {
          release();
          await Promise.all(held);
          await page.unroute("**/ipc/create_block");
        }
        await eventually("the three blocks on the page after the answers", () => shownTexts(page), ["Hello", "World", "Again"]);
        await leaveBlocks(page);
        await eventually("the three blocks stored in order", () => storedBlocks(serve, id), [
          ["text", "Hello"],
          ["text", "World"],
          ["text", "Again"],
        ]);
        await page.reload();
        await eventually("the blocks after a reload", () => shownTexts(page), ["Hello", "World", "Again"]);
      },
    ],
    [
      'a "/" inside a word or an address is text and Enter adds a block; after a blank it opens the menu',
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        await inputs(page).first().click();
        for (const line of ["docs/code", "see https://example.com/a/b", "a path /usr/local/bin"]) {
          await typeFast(page, line);
          await pressFast(page, "Enter");
        }
        await typeFast(page, "Plan /head");
        await visible(page.getByRole("listbox", { name: "Blocks" }));
        await pressFast(page, "Enter");
        const expected = [
          ["text", "docs/code"],
          ["text", "see https://example.com/a/b"],
          ["text", "a path /usr/local/bin"],
          ["heading1", "Plan"],
        ];
        await eventually("the lines as typed, the last one a heading", async () => {
          const [types, texts] = [await rowTypes(page), await shownTexts(page)];
          return types.map((type, index) => [type, texts[index]]);
        }, expected);
        await leaveBlocks(page);
        await eventually("the lines stored as typed", () => storedBlocks(serve, id), expected);
      },
    ],
    [
      "Create nested page keeps the block's text as the new page's first block",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        await inputs(page).first().click();
        await typeFast(page, "Words worth a page of their own");
        const row = page.locator('[id^="block-"]').first();
        await row.hover();
        await row.getByRole("button", { name: "Create nested page" }).click();
        await page.waitForURL((url) => !url.pathname.endsWith(id));
        const page2 = shownNoteId(page);
        await eventually("the nested page's text on its page", () => shownTexts(page), ["Words worth a page of their own"]);
        await eventually("the nested page's stored block", () => storedBlocks(serve, page2), [
          ["text", "Words worth a page of their own"],
        ]);
        await eventually("the link to the nested page in the first note", () => storedBlocks(serve, id), [
          ["text", `[[page:${page2}]]`],
        ]);
      },
    ],
    [
      "a new table block holds two columns and one empty row, also when read back",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        await inputs(page).first().click();
        await typeFast(page, "/table");
        await visible(page.getByRole("listbox", { name: "Blocks" }));
        await pressFast(page, "Enter");
        const table = await visible(page.locator("[data-table-block]"));
        const shape = async () => ({
          size: await table.getByText(/^\d+ × \d+$/).textContent(),
          names: await table.locator("thead input").evaluateAll((all) => all.map((input) => input.value)),
          cells: await table.locator("tbody input").evaluateAll((all) => all.map((input) => input.value)),
        });
        const fresh = { size: "1 × 2", names: ["Column 1", "Column 2"], cells: ["", ""] };
        await eventually("the new table's shape", shape, fresh);
        await eventually("the table the back-end reads", () => invokeBackEnd(serve, "get_document_blocks", { documentId: id }).then(
          (blocks) => invokeBackEnd(serve, "get_table_data", { blockId: blocks[0].id }),
        ), { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true });
        await page.reload();
        await visible(page.locator("[data-table-block]"));
        await eventually("the table's shape after a reload", shape, fresh);
      },
    ],
    [
      "a drag over the text of a block without focus selects it and shows the toolbar",
      async ({ serve, page }) => {
        await blankNote(page, serve.origin);
        await inputs(page).first().click();
        await typeFast(page, "select these words");
        await leaveBlocks(page);
        const box = await (await visible(inputs(page).first())).boundingBox();
        await page.mouse.move(box.x + 2, box.y + box.height / 2);
        await page.mouse.down();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 5 });
        await page.mouse.move(box.x + box.width - 2, box.y + box.height / 2, { steps: 5 });
        await page.mouse.up();
        await eventually("the selected text", () => page.evaluate(() => document.getSelection()?.toString() ?? ""), "select these words");
        await visible(page.getByRole("toolbar", { name: "Format the selection" }));
      },
    ],
  ],
};
