// What a note shows of its own text: inline code taken literally (the
// asterisks of an imported "`*`" stay), and text laid out in the direction
// its own letters give it: an Arabic note's title, blocks, table cells and
// the snippets that quote it run right to left, an English one and a mixed
// sentence that starts in English left to right.
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { firstSignIn, noteWithBlocks } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-91";
const PASSWORD = "Reads-Both-Ways-2026";

const ARABIC_TITLE = "ملاحظات الرحلة";
const ARABIC_TEXT = "وصلنا إلى الميناء في الصباح";
const ARABIC_FIRST = "زرنا Harbour Museum ثم عدنا";
const ENGLISH_FIRST = "We met سارة at the harbour";

/** The direction the browser lays an element out in, read from its computed style. */
const direction = (locator) => locator.evaluate((element) => getComputedStyle(element).direction);

const blockInput = (page, text) => page.locator("[data-block-input]").filter({ hasText: text });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare: () => ({ notes: {} }),

  tests: [
    [
      "the administrator signs in",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
      },
    ],
    [
      "inline code of an imported note keeps its asterisks, and no other format reaches inside it",
      async ({ serve, page }) => {
        const note = await invokeBackEnd(serve, "import_markdown", {
          title: "Markers",
          markdown: "Only `*`, `**`, `***` for italic\n\nWrite `**bold**` for **bold**\n",
        });
        await page.goto(`${serve.origin}/documents/${note.id}`);
        const first = await visible(blockInput(page, "for italic"));
        await eventually(
          "the code spans shown with their asterisks",
          () => first.textContent(),
          "Only *, **, *** for italic",
        );
        await eventually("three code spans, one per marker", () => first.locator("code").allTextContents(), [
          "*",
          "**",
          "***",
        ]);
        const second = await visible(blockInput(page, "for bold"));
        await eventually("code kept literal beside a bold word", () => second.textContent(), "Write **bold** for bold");
        await eventually("only the word outside the code bold", () => second.locator("strong").allTextContents(), [
          "bold",
        ]);
      },
    ],
    [
      "an Arabic note's title, blocks and table cells run right to left; an English-first sentence left to right",
      async ({ serve, page, notes }) => {
        notes.arabic = await noteWithBlocks(serve, ARABIC_TITLE, [
          ["heading1", ARABIC_TEXT],
          ["text", ARABIC_FIRST],
          ["text", ENGLISH_FIRST],
          ["table", ""],
        ]);
        const blocks = await invokeBackEnd(serve, "get_document_blocks", { documentId: notes.arabic });
        const table = blocks.find((block) => block.block_type === "table");
        await invokeBackEnd(serve, "set_table_data", {
          blockId: table.id,
          table: { columns: ["المدينة", "Country"], rows: [["الإسكندرية", "Egypt"]], header: true },
        });
        await page.goto(`${serve.origin}/documents/${notes.arabic}`);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await eventually("the Arabic title shown", () => title.inputValue(), ARABIC_TITLE);
        await eventually("the Arabic title right to left", () => direction(title), "rtl");
        for (const [text, expected] of [
          [ARABIC_TEXT, "rtl"],
          [ARABIC_FIRST, "rtl"],
          [ENGLISH_FIRST, "ltr"],
        ]) {
          const block = await visible(blockInput(page, text));
          await eventually(`the block "${text}" laid out ${expected}`, () => direction(block), expected);
        }
        for (const [name, expected] of [
          ["Column 1 name", "rtl"],
          ["Column 2 name", "ltr"],
          [/^Row 1, المدينة$/, "rtl"],
          [/^Row 1, Country$/, "ltr"],
        ]) {
          const field = await visible(page.getByRole("textbox", { name, exact: true }));
          await eventually(`the table field ${name} laid out ${expected}`, () => direction(field), expected);
        }
        // Typed text follows too: an English block that is rewritten in Arabic turns.
        const english = page.locator("[data-block-input]").nth(2);
        await english.click();
        await page.keyboard.press("Control+a");
        await page.keyboard.type("مرحبا", { delay: 25 });
        await eventually("the rewritten block right to left while typed", () => direction(english), "rtl");
        await page.keyboard.press("Control+a");
        await page.keyboard.type(ENGLISH_FIRST, { delay: 15 });
        await eventually("the block left to right again", () => direction(english), "ltr");
      },
    ],
    [
      "the snippets that quote an Arabic note run right to left: the links to a note and the search's hits",
      async ({ serve, page }) => {
        const quoting = await noteWithBlocks(serve, "رحلة الإسكندرية", [["text", `${ARABIC_TEXT} [[Travel log]]`]]);
        const target = await noteWithBlocks(serve, "Travel log", [["text", "Where we went"]]);
        await invokeBackEnd(serve, "refresh_document_links", { documentId: quoting });
        await page.goto(`${serve.origin}/documents/${target}`);
        const backlink = await visible(page.locator(`[data-backlink="${quoting}"]`));
        const [backlinkTitle, backlinkSnippet] = [backlink.locator("span").first(), backlink.locator("span").nth(1)];
        await eventually(
          "the backlink's snippet quoting the Arabic text",
          () => backlinkSnippet.textContent(),
          /الميناء/,
        );
        await eventually("the backlink's Arabic title right to left", () => direction(backlinkTitle), "rtl");
        await eventually("the backlink's Arabic snippet right to left", () => direction(backlinkSnippet), "rtl");

        await page.goto(`${serve.origin}/search`);
        const query = await visible(page.getByLabel("Search notes", { exact: true }));
        await query.click();
        await page.keyboard.type("الميناء", { delay: 25 });
        const hit = await visible(
          page.getByRole("region", { name: "Search results" }).getByRole("button", { name: /رحلة الإسكندرية/ }),
        );
        const snippet = hit.locator("span.line-clamp-2");
        await eventually("the hit's snippet right to left", () => direction(snippet), "rtl");
      },
    ],
  ],
});
