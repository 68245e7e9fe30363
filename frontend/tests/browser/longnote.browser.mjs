// A long note in the block editor of a fresh vault. Its rows stand in groups
// that the browser skips while they are far from the screen, and they are
// drawn a batch per frame after the first screenful. Once the note has
// settled every row is there in order; the outline, the footnotes panel and
// the in-note search (while its query is typed) bring a row of a skipped
// group to where it should stand on the first jump, the caret goes where it
// is put there, and what is typed there is stored;
// the arrows move the caret across the groups' edges, Alt+Shift+arrows and a
// drag move a block across them; a selection over many groups holds the text
// of every row in it. What the back-end stored is read back through the
// loopback shell.
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { caretOffset, caretRow, firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-64";
const PASSWORD = "Writes-Long-Notes-At-Night-3";
// As long as the notes whose jumps once stopped thousands of pixels short, where row heights are
// mostly estimates.
const BLOCKS = 1000;

/** The text the note's block `i` is made with: a heading every tenth block. */
const madeText = (i) => (i > 0 && i % 10 === 0 ? `Heading ${i}` : `Block ${i} of a long note.`);

const rows = (page) => page.locator('[id^="block-"]');
const inputs = (page) => page.locator("[data-block-input]");
const shownTexts = (page) => inputs(page).evaluateAll((all) => all.map((input) => input.textContent));

/** The note's stored blocks' texts, in their stored order. */
async function storedTexts(serve, documentId) {
  return (await invokeBackEnd(serve, "get_document_blocks", { documentId })).map((block) => block.content);
}

/** A note of BLOCKS blocks made through the loopback shell: its id and its blocks' ids in order. */
async function longNote(serve) {
  const note = await invokeBackEnd(serve, "create_document", { title: "A long note", folderId: null, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  await invokeBackEnd(serve, "update_block", { id: first.id, content: madeText(0) });
  for (let i = 1; i < BLOCKS; i += 1) {
    const blockType = i % 10 === 0 ? "heading2" : "text";
    await invokeBackEnd(serve, "create_block", {
      documentId: note.id,
      blockType,
      content: madeText(i),
      position: i,
      parentId: null,
    });
  }
  return note.id;
}

/** Opens the note and waits until every row is drawn. */
async function openSettled(page, origin, noteId) {
  await page.goto(`${origin}/documents/${noteId}`);
  await eventually(`all ${BLOCKS} rows drawn`, () => inputs(page).count(), BLOCKS);
}

/** Whether the row at `place` shows inside the window (below the sticky toolbar's top, above its bottom). */
const rowInView = (page, place) =>
  rows(page)
    .nth(place)
    .evaluate((row) => {
      const box = row.getBoundingClientRect();
      return box.height > 0 && box.bottom > 0 && box.top < window.innerHeight;
    });

/**
 * How far row `place` stands from where a jump leaves it, once it has held
 * still for a few frames: its top from the top of the view below the sticky
 * toolbar ("start"), or its middle from the middle of that view ("center"),
 * in whole pixels; while it still moves, a text saying so.
 */
const landing = (page, place, where) =>
  rows(page)
    .nth(place)
    .evaluate(async (row, where) => {
      const toolbar = document.querySelector("main header");
      const scroller = document.querySelector("main .overflow-auto");
      const offset = () => {
        const box = row.getBoundingClientRect();
        const top = toolbar.getBoundingClientRect().bottom;
        const bottom = scroller.getBoundingClientRect().bottom;
        return where === "start" ? box.top - top : (box.top + box.bottom) / 2 - (top + bottom) / 2;
      };
      const before = offset();
      for (let frame = 0; frame < 5; frame += 1) await new Promise((done) => requestAnimationFrame(done));
      const after = offset();
      return Math.abs(after - before) < 0.5 ? Math.round(after) : `moving from ${before} to ${after}`;
    }, where);

/** Whether a landing is on its target: within a few pixels. */
const onTarget = (offset) => typeof offset === "number" && Math.abs(offset) <= 4;

/** The caret's place in the text of the block holding it: [row, offset], or null. */
const caretPlace = (page) =>
  page.evaluate(() => {
    const input = document.activeElement?.closest("[data-block-input]");
    const selection = document.getSelection();
    if (!input || !selection || selection.rangeCount === 0) return null;
    const before = document.createRange();
    before.setStart(input, 0);
    before.setEnd(selection.focusNode, selection.focusOffset);
    return [[...document.querySelectorAll("[data-block-input]")].indexOf(input), before.toString().length];
  });

/** Presses `key` `times` times, each after the caret has landed. */
async function pressTimes(page, key, times) {
  for (let i = 0; i < times; i += 1) await page.keyboard.press(key);
}

/** Leaves the block being edited (its text is saved at once) by going to the title. */
async function leaveBlocks(page) {
  await page.getByRole("textbox", { name: "Title" }).click();
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  async prepare({ serve, page }) {
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
    const noteId = await longNote(serve);
    return { noteId, texts: Array.from({ length: BLOCKS }, (_, i) => madeText(i)) };
  },

  tests: [
    [
      "a long note settles with every row there, in order, far rows in skipped groups included",
      async ({ serve, page, noteId, texts }) => {
        await openSettled(page, serve.origin, noteId);
        await eventually("every row's text in the stored order", () => shownTexts(page), texts);
        await eventually("the last row out of view, so its group is skipped", () => rowInView(page, BLOCKS - 1), false);
      },
    ],
    [
      "the outline brings a heading of a skipped group into view, and what is typed there is stored",
      async ({ serve, page, noteId, texts }) => {
        await openSettled(page, serve.origin, noteId);
        // Far enough from the end for the note to scroll it to the top.
        const place = 900;
        await page
          .getByRole("navigation", { name: "Outline" })
          .getByRole("button", { name: madeText(place), exact: true })
          .click();
        await eventually(`row ${place} in view after the outline's jump`, () => rowInView(page, place), true);
        await eventually(
          `heading ${place} at the top, below the toolbar, on the first jump`,
          () => landing(page, place, "start"),
          onTarget,
        );
        await inputs(page).nth(place).click();
        await page.keyboard.press("End");
        await eventually(`the caret at the end of heading ${place}`, () => caretPlace(page), [
          place,
          madeText(place).length,
        ]);
        await page.keyboard.type(" reached");
        await eventually(`the caret after the typed words`, () => caretPlace(page), [
          place,
          `${madeText(place)} reached`.length,
        ]);
        await leaveBlocks(page);
        texts[place] = `${madeText(place)} reached`;
        await eventually("the typed words stored in that heading", () => storedTexts(serve, noteId), texts);
      },
    ],
    [
      "the in-note search finds a block of a skipped group, counts it, and Enter brings it into view",
      async ({ serve, page, noteId }) => {
        await openSettled(page, serve.origin, noteId);
        const place = 887;
        await leaveBlocks(page);
        await page.keyboard.press("Control+f");
        const field = await visible(page.getByRole("textbox", { name: "Search in document" }));
        await eventually(
          "the search field holding the focus",
          () => field.evaluate((input) => input === document.activeElement),
          true,
        );
        // Typed key by key, as a person types: each change scrolls the first match to the middle.
        await page.keyboard.type(madeText(place), { delay: 30 });
        await visible(page.getByText("1 / 1", { exact: true }));
        await eventually(
          `row ${place} in the middle of the view while typing, before any Enter`,
          () => landing(page, place, "center"),
          onTarget,
        );
        await page.keyboard.press("Enter");
        await eventually(`row ${place} in view after the search`, () => rowInView(page, place), true);
        await eventually(
          `row ${place} still in the middle after Enter`,
          () => landing(page, place, "center"),
          onTarget,
        );
        await page.keyboard.press("Escape");
      },
    ],
    [
      "the footnotes panel's entry brings its reference in a skipped group to the middle of the view on the first jump",
      async ({ serve, page, noteId, texts }) => {
        const [reference, definition] = [905, BLOCKS - 1];
        const blocks = await invokeBackEnd(serve, "get_document_blocks", { documentId: noteId });
        texts[reference] = `${madeText(reference)} See [^far].`;
        texts[definition] = "[^far]: A note far down.";
        for (const place of [reference, definition])
          await invokeBackEnd(serve, "update_block", { id: blocks[place].id, content: texts[place] });
        // Beside the note at 1400 px; at 900 px a dialog over it.
        for (const width of [1400, 900]) {
          await page.setViewportSize({ width, height: 900 });
          await openSettled(page, serve.origin, noteId);
          await page.getByRole("button", { name: "Footnotes", exact: true }).click();
          const panel = await visible(page.getByRole("complementary", { name: "Footnotes" }));
          await (await visible(panel.getByRole("button", { name: /A note far down\./ }))).click();
          await eventually(
            `row ${reference} in the middle of the view at ${width} px`,
            () => landing(page, reference, "center"),
            onTarget,
          );
          await panel.getByRole("button", { name: "Close footnotes", exact: true }).first().click();
        }
        await page.setViewportSize({ width: 1400, height: 900 });
      },
    ],
    [
      "the arrows move the caret row by row across the groups' edges, and the row with the caret stays in view",
      async ({ serve, page, noteId }) => {
        await openSettled(page, serve.origin, noteId);
        const from = 40;
        await inputs(page).nth(from).scrollIntoViewIfNeeded();
        await inputs(page).nth(from).click();
        await pressTimes(page, "ArrowDown", 30);
        await eventually("the caret 30 rows down", () => caretRow(page), from + 30);
        await eventually("the row with the caret in view", () => rowInView(page, from + 30), true);
        await pressTimes(page, "ArrowUp", 30);
        await eventually("the caret back on the first row", () => caretRow(page), from);
        await eventually("the first row in view again", () => rowInView(page, from), true);
      },
    ],
    [
      "Alt+Shift+ArrowDown and ArrowUp move a block across a group's edge; it keeps the caret and the order is stored",
      async ({ serve, page, noteId, texts }) => {
        await openSettled(page, serve.origin, noteId);
        // The rows before and after every group's edge, near the top and far down.
        for (const place of [24, 49, 199, 949]) {
          await inputs(page).nth(place).scrollIntoViewIfNeeded();
          await inputs(page).nth(place).click();
          const caret = await eventually(
            `the caret in block ${place}`,
            () => caretOffset(page),
            (offset) => typeof offset === "number",
          );
          await page.keyboard.press("Alt+Shift+ArrowDown");
          const moved = [...texts];
          [moved[place], moved[place + 1]] = [moved[place + 1], moved[place]];
          await eventually(`block ${place} shown one row down`, () => shownTexts(page), moved);
          await eventually(`the caret still in block ${place}, now one row down`, () => caretRow(page), place + 1);
          await eventually(`the caret still at offset ${caret} of block ${place}`, () => caretOffset(page), caret);
          await eventually(
            `the order stored with block ${place} one row down`,
            () => storedTexts(serve, noteId),
            moved,
          );
          await page.keyboard.press("Alt+Shift+ArrowUp");
          await eventually(`the caret in block ${place}, back in its row`, () => caretRow(page), place);
          await eventually(
            `the caret at offset ${caret} of block ${place} after moving back`,
            () => caretOffset(page),
            caret,
          );
          await eventually(`the order stored with block ${place} back`, () => storedTexts(serve, noteId), texts);
        }
      },
    ],
    [
      "a block dragged across a group's edge is dropped there and the order is stored",
      async ({ serve, page, noteId, texts }) => {
        await openSettled(page, serve.origin, noteId);
        const [from, to] = [77, 73];
        await rows(page).nth(from).scrollIntoViewIfNeeded();
        await rows(page).nth(from).locator("[title='Drag to reorder']").dragTo(rows(page).nth(to));
        const moved = [...texts];
        moved.splice(to, 0, ...moved.splice(from, 1));
        await eventually("the dragged block shown in its new place", () => shownTexts(page), moved);
        await eventually("the new order stored", () => storedTexts(serve, noteId), moved);
        texts.splice(0, texts.length, ...moved);
      },
    ],
    [
      "a selection from a row near the top to one far down holds the text of every row between",
      async ({ serve, page, noteId, texts }) => {
        await openSettled(page, serve.origin, noteId);
        const [first, last] = [5, 950];
        await page.evaluate(
          ([a, b]) => {
            const shown = document.querySelectorAll("[data-block-input]");
            document.getSelection().setBaseAndExtent(shown[a], 0, shown[b], shown[b].childNodes.length);
          },
          [first, last],
        );
        const between = texts.slice(first, last + 1);
        await eventually(
          `the selection holding the text of rows ${first} to ${last}`,
          () => page.evaluate(() => document.getSelection().toString()),
          function holdsEveryRow(selected) {
            return between.every((text) => selected.includes(text));
          },
        );
      },
    ],
  ],
});
