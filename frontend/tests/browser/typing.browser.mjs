// Writing at speed in the block editor of a fresh vault: keys typed right
// after Enter land in the new block, and keys typed right after Backspace
// deleted an empty block land in the block before it; a "/" inside a word or
// an address stays text, a nested page keeps the block's text, a new table
// has its two columns and its cell keeps a blank typed before a pause, a drag
// over a block's text selects it for the toolbar, the "@" and "[[" pickers
// work from the keyboard and a block moved with Alt+Shift+arrows keeps the
// caret where it stood. What the back-end stored is read back through the
// loopback shell.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { blankNote, caretOffset, caretRow, firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Types-Faster-Than-It-Saves-9";
const KEY_GAP_MS = 20;

const inputs = (page) => page.locator("[data-block-input]");
const rowTypes = (page) =>
  page.locator('[id^="block-"]').evaluateAll((rows) => rows.map((row) => row.getAttribute("data-block-type")));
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

/** A note made through the loopback shell whose blocks hold `texts`, opened with its rows shown; its id. */
async function noteWith(serve, page, title, texts) {
  const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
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
  await page.goto(`${serve.origin}/documents/${note.id}`);
  await eventually("the note's blocks on the page", () => shownTexts(page), texts);
  return note.id;
}

/**
 * Holds the back-end's answers to the calls named until `during` has run, as
 * a busy machine does; answers what `during` answered.
 */
async function holdingAnswers(page, name, during) {
  let release;
  const done = new Promise((resolve) => (release = resolve));
  const held = [];
  const pattern = `**/ipc/${name}`;
  await page.route(pattern, (route) => {
    const passed = done.then(() => route.continue());
    held.push(passed);
    return passed;
  });
  try {
    return await during();
  } finally {
    release();
    await Promise.all(held);
    await page.unroute(pattern);
  }
}

/** The text of the option the focused block names as its active descendant, or null. */
const chosenOption = (page) =>
  page.evaluate(() => {
    const id = document.activeElement?.getAttribute("aria-activedescendant");
    return id ? (document.getElementById(id)?.textContent ?? null) : null;
  });

/** Leaves the block being edited (its text is saved at once) by going to the title. */
async function leaveBlocks(page) {
  await page.getByRole("textbox", { name: "Title" }).click();
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  async prepare({ serve, page }) {
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  },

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
          await eventually("the three blocks on the page before any answer", () => shownTexts(page), [
            "Hello",
            "World",
            "Again",
          ]);
        } finally {
          release();
          await Promise.all(held);
          await page.unroute("**/ipc/create_block");
        }
        await eventually("the three blocks on the page after the answers", () => shownTexts(page), [
          "Hello",
          "World",
          "Again",
        ]);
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
        await eventually(
          "the lines as typed, the last one a heading",
          async () => {
            const [types, texts] = [await rowTypes(page), await shownTexts(page)];
            return types.map((type, index) => [type, texts[index]]);
          },
          expected,
        );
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
        await eventually("the nested page's text on its page", () => shownTexts(page), [
          "Words worth a page of their own",
        ]);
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
        await eventually(
          "the table the back-end reads",
          () =>
            invokeBackEnd(serve, "get_document_blocks", { documentId: id }).then((blocks) =>
              invokeBackEnd(serve, "get_table_data", { blockId: blocks[0].id }),
            ),
          { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true },
        );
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
        await eventually(
          "the selected text",
          () => page.evaluate(() => document.getSelection()?.toString() ?? ""),
          "select these words",
        );
        await visible(page.getByRole("toolbar", { name: "Format the selection" }));
      },
    ],
    [
      "keys typed right after Backspace deleted an empty block land at the end of the block before, one block per press",
      async ({ serve, page }) => {
        const cases = [
          { texts: ["one", "two", ""], presses: 1, typed: " and more", shown: ["one", "two and more"] },
          { texts: ["keep", "", "", ""], presses: 3, typed: "!", shown: ["keep!"] },
          { texts: ["a", "b", "", ""], presses: 2, typed: "c", shown: ["a", "bc"] },
        ];
        for (const { texts, presses, typed, shown } of cases) {
          const id = await noteWith(serve, page, `Backspace ${presses}`, texts);
          await inputs(page).last().click();
          // The deletions are answered only once every key is typed.
          await holdingAnswers(page, "delete_block", async () => {
            for (let i = 0; i < presses; i += 1) await pressFast(page, "Backspace");
            await typeFast(page, typed);
            await eventually(`the text after ${presses} Backspace before any answer`, () => shownTexts(page), shown);
          });
          await eventually(`the text after ${presses} Backspace once answered`, () => shownTexts(page), shown);
          await leaveBlocks(page);
          await eventually(
            `the blocks stored after ${presses} Backspace`,
            () => storedBlocks(serve, id),
            shown.map((text) => ["text", text]),
          );
        }
      },
    ],
    [
      "a deletion the back-end refuses puts the block back where it stood",
      async ({ serve, page }) => {
        const id = await noteWith(serve, page, "Refused deletion", ["one", "", "three"]);
        await page.route("**/ipc/delete_block", (route) =>
          route.fulfill({
            status: 200,
            contentType: "application/json",
            body: JSON.stringify({ err: "Failed to delete block: disk full" }),
          }),
        );
        try {
          await inputs(page).nth(1).click();
          await pressFast(page, "Backspace");
          await eventually("the block back in its place", () => shownTexts(page), ["one", "", "three"]);
        } finally {
          await page.unroute("**/ipc/delete_block");
        }
        await eventually("the blocks still stored", () => storedBlocks(serve, id), [
          ["text", "one"],
          ["text", ""],
          ["text", "three"],
        ]);
      },
    ],
    [
      "Alt+Shift+ArrowDown and ArrowUp keep the caret where it stood in the moved block",
      async ({ serve, page }) => {
        const texts = ["Alpha", "Bravo", "Charlie"];
        const cases = [
          { key: "Alt+Shift+ArrowDown", caret: 5, shown: ["Alpha", "Charlie", "Bravo#"] },
          { key: "Alt+Shift+ArrowDown", caret: 2, shown: ["Alpha", "Charlie", "Br#avo"] },
          { key: "Alt+Shift+ArrowDown", caret: 0, shown: ["Alpha", "Charlie", "#Bravo"] },
          { key: "Alt+Shift+ArrowUp", caret: 5, shown: ["Bravo#", "Alpha", "Charlie"] },
          { key: "Alt+Shift+ArrowUp", caret: 2, shown: ["Br#avo", "Alpha", "Charlie"] },
        ];
        for (const { key, caret, shown } of cases) {
          const id = await noteWith(serve, page, `${key} at ${caret}`, texts);
          await inputs(page).nth(1).click();
          await page.keyboard.press("Home");
          for (let i = 0; i < caret; i += 1) await page.keyboard.press("ArrowRight");
          await eventually(`the caret at ${caret} before ${key}`, () => caretOffset(page), caret);
          await page.keyboard.press(key);
          const moved = shown.map((text) => text.replace("#", ""));
          await eventually(`the block moved by ${key}`, () => shownTexts(page), moved);
          await eventually(`the caret still at ${caret} after ${key}`, () => caretOffset(page), caret);
          await typeFast(page, "#");
          await eventually(`"#" typed where the caret stood after ${key}`, () => shownTexts(page), shown);
          await leaveBlocks(page);
          await eventually(
            `the order and text stored after ${key}`,
            () => storedBlocks(serve, id),
            shown.map((text) => ["text", text]),
          );
        }
      },
    ],
    [
      'the "@" and "[[" pickers: the arrows choose an option, Enter takes it, Escape closes',
      async ({ serve, page }) => {
        for (const title of ["Tide Tables", "Tide Pools", "Tidewater"]) {
          await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
        }
        const cases = [
          { start: "see [[tide", arrows: 2, written: (chosen) => `see [[${chosen}]]` },
          { start: "ask @tide", arrows: 1, written: (chosen) => new RegExp(`^ask @\\[${chosen}\\]\\(doc:[^)]+\\)$`) },
          { start: "see [[tide", arrows: 4, written: () => "see [[tide]]" },
        ];
        for (const { start, arrows, written } of cases) {
          await blankNote(page, serve.origin);
          await inputs(page).first().click();
          await typeFast(page, start);
          const picker = await visible(page.getByRole("listbox", { name: "Link picker" }));
          await eventually(
            "the picker's notes",
            () => picker.getByRole("option").count(),
            (count) => count >= 3,
          );
          for (let i = 0; i < arrows; i += 1) await pressFast(page, "ArrowDown");
          const chosen = await eventually(
            `the option chosen after ${arrows} ArrowDown`,
            () => chosenOption(page),
            (text) => typeof text === "string",
          );
          const options = await picker.getByRole("option").allTextContents();
          assert.equal(
            chosen,
            options[Math.min(arrows, options.length) - 1],
            "the chosen option is the one the arrows reached",
          );
          assert.equal(await caretRow(page), 0, "the caret stays in the block while the arrows move in the picker");
          await pressFast(page, "Enter");
          const expected = written(chosen.replace(/^Create "(.*)"$/, "$1"));
          await eventually(
            `the option written into the block by Enter`,
            async () => (await shownTexts(page))[0],
            expected,
          );
          assert.equal(await inputs(page).count(), 1, "Enter in the picker makes no new block");
          assert.equal(await page.getByRole("listbox", { name: "Link picker" }).count(), 0, "the picker closes");
        }
        await blankNote(page, serve.origin);
        await inputs(page).first().click();
        await typeFast(page, "mail @");
        await visible(page.getByRole("listbox", { name: "Link picker" }));
        await pressFast(page, "Escape");
        await eventually(
          "the picker closed by Escape",
          () => page.getByRole("listbox", { name: "Link picker" }).count(),
          0,
        );
        await eventually("the text as typed", () => shownTexts(page), ["mail @"]);
      },
    ],
    [
      "a table cell keeps a blank typed before a pause: it is stored trimmed and shown so once left",
      async ({ serve, page }) => {
        const id = await blankNote(page, serve.origin);
        await inputs(page).first().click();
        await typeFast(page, "/table");
        await visible(page.getByRole("listbox", { name: "Blocks" }));
        await pressFast(page, "Enter");
        const table = await visible(page.locator("[data-table-block]"));
        const firstCell = table.locator("tbody input").first();
        const storedCell = () =>
          invokeBackEnd(serve, "get_document_blocks", { documentId: id }).then((blocks) =>
            invokeBackEnd(serve, "get_table_data", { blockId: blocks[0].id }).then((stored) => stored.rows[0][0]),
          );
        await firstCell.click();
        await typeFast(page, "New ");
        await eventually("the cell stored trimmed", storedCell, "New");
        await eventually(
          "the cell showing the status of the stored table",
          () => table.getByRole("status").textContent(),
          "Saved",
        );
        assert.equal(await firstCell.inputValue(), "New ", "the cell being edited keeps its blank");
        await typeFast(page, "York");
        await eventually("both words stored", storedCell, "New York");
        await eventually("the cell as typed", () => firstCell.inputValue(), "New York");
        await leaveBlocks(page);
        await eventually("the cell after it was left", () => firstCell.inputValue(), "New York");
      },
    ],
  ],
});
