// Writing in notes on a fresh vault: a note from a template, blocks of
// several types typed and turned into others, a table, every change kept over
// a reload; a wiki link and the backlink it makes; a rename that rewrites the
// link; an earlier version restored; the outline and the word count
// following the text; a wiki link typed before its note exists.
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { caretRow, firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-17";
const PASSWORD = "Notes-Keeper-of-2026";

/** The note's blocks as the back-end keeps them, in order. */
function storedBlocks(serve, id) {
  return invokeBackEnd(serve, "get_document_blocks", { documentId: id });
}

/** The note's title as the back-end keeps it. */
async function storedTitle(serve, id) {
  return (await invokeBackEnd(serve, "get_document", { id }))?.title;
}

/**
 * What a reload shows of stored blocks: each block's type and text, a task's
 * tick, a table's column names and cells (shown trimmed).
 */
async function storedForm(serve, id) {
  return (await storedBlocks(serve, id)).map((block) => {
    if (block.block_type === "table") {
      const table = block.props?.table;
      return ["table", table?.columns, table?.rows?.map((row) => row.map((cell) => cell.trim()))];
    }
    if (block.block_type === "task") return ["task", block.content, block.props?.completed === true];
    return [block.block_type, block.content];
  });
}

/** The texts of the note's stored blocks. */
async function storedTexts(serve, id) {
  return (await storedBlocks(serve, id)).map((block) => block.content);
}

const rows = (page) => page.locator('[id^="block-"]');
const inputs = (page) => page.locator("[data-block-input]");

/** Clicks a block and puts the caret at the end of its text. */
async function editAtEnd(page, locator) {
  await locator.click();
  await page.keyboard.press("Control+End");
}

/**
 * Types "/" and a filter into the focused block and takes the first entry;
 * like a person, the test goes on once the block shows its new type (and,
 * for a block of text, holds the caret again).
 */
async function turnInto(page, filter, type) {
  const row = await eventually(
    "a block holding the caret",
    () => caretRow(page),
    (place) => place !== null,
  );
  await page.keyboard.type(`/${filter}`);
  await visible(page.getByRole("listbox", { name: "Blocks" }));
  await page.keyboard.press("Enter");
  await eventually(
    `the block turned into ${type}${type === "table" ? "" : ", holding the caret"}`,
    () =>
      page.evaluate((place) => {
        const element = document.querySelectorAll('[id^="block-"]')[place];
        const input = document.activeElement;
        return {
          type: element?.getAttribute("data-block-type") ?? null,
          caret: Boolean(element && input?.hasAttribute("data-block-input") && element.contains(input)),
        };
      }, row),
    (seen) => seen.type === type && (type === "table" || seen.caret),
  );
}

/**
 * Enter in a block: the new block comes back from the back-end and takes the
 * caret; like a person, the test types on once the caret is there.
 */
async function newBlockBelow(page) {
  const before = await inputs(page).count();
  await page.keyboard.press("Enter");
  await eventually(
    "a new empty block below, holding the caret",
    () =>
      page.evaluate(
        (count) =>
          document.querySelectorAll("[data-block-input]").length === count + 1 &&
          document.activeElement?.hasAttribute("data-block-input") === true &&
          document.activeElement.textContent === "",
        before,
      ),
    true,
  );
}

async function rowTypes(page) {
  return rows(page).evaluateAll((elements) => elements.map((row) => row.getAttribute("data-block-type")));
}

async function shownTexts(page) {
  return inputs(page).evaluateAll((elements) => elements.map((input) => input.textContent));
}

async function openNote(page, origin, id) {
  await page.goto(`${origin}/documents/${id}`);
  await visible(page.getByRole("textbox", { name: "Title" }));
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare({ page }) {
    // Confirmations are answered yes; a prompt takes its suggested answer.
    page.on("dialog", (dialog) => dialog.accept(dialog.type() === "prompt" ? dialog.defaultValue() : undefined));
    return { notes: {} };
  },

  tests: [
    [
      "the administrator signs in and reaches the layout",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
      },
    ],
    [
      "a note made from a template opens with the template's blocks and outline",
      async ({ serve, page, notes }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await visible(page.getByText("Choose a template to get started"));
        await page.screenshot({ path: join(shots, "note-template-chooser.png") });
        await page.locator("[data-template=meeting]").click();
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        notes.meeting = shownNoteId(page);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await eventually("the title of the note from the template", () => title.inputValue(), "Meeting Notes");
        await eventually(
          "the template's blocks",
          () => rowTypes(page),
          function sixteenBlocksWithHeadingsTasksAndAList(types) {
            return (
              types.length === 16 &&
              JSON.stringify(types.slice(0, 3)) === JSON.stringify(["heading1", "heading2", "text"]) &&
              types.includes("task") &&
              types.includes("numberedList")
            );
          },
        );
        const outline = page.getByRole("navigation", { name: "Outline" });
        await eventually(
          "the outline of the note from the template",
          () => outline.getByRole("button").allTextContents(),
          ["Meeting Notes", "Details", "Agenda", "Discussion", "Action Items", "Next Steps"],
        );
        await eventually(
          "the template's date filled in",
          () => shownTexts(page),
          function noDatePlaceholder(texts) {
            return texts.length > 0 && !texts.some((text) => text.includes("{{date}}"));
          },
        );
        await page.screenshot({ path: join(shots, "note-from-template.png"), fullPage: true });
      },
    ],
    [
      "blocks of several types are typed and turned into others, a table is added, and a reload keeps it all",
      async ({ serve, page, notes }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await page.getByRole("button", { name: "Start Blank" }).click();
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        notes.field = shownNoteId(page);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await title.fill("Field notes");
        await title.press("Tab");

        await editAtEnd(page, inputs(page).first());
        await page.keyboard.type("Plain words with **bold** text");
        await newBlockBelow(page);
        await turnInto(page, "heading1", "heading1");
        await page.keyboard.type("Findings");
        await newBlockBelow(page);
        await turnInto(page, "bullet", "bulletList");
        await page.keyboard.type("first point");
        await newBlockBelow(page);
        await turnInto(page, "task", "task");
        await page.keyboard.type("Water the beans");
        await newBlockBelow(page);
        await turnInto(page, "quote", "quote");
        await page.keyboard.type("Measure twice");
        await newBlockBelow(page);
        await turnInto(page, "table", "table");

        // A new table block is made holding the default table: two columns, one empty row.
        const table = await visible(page.locator("[data-table-block]"));
        await eventually("the new table's size", () => table.getByText(/^\d+ × \d+$/).textContent(), "1 × 2");
        await table.getByRole("textbox", { name: "Row 1, Column 1" }).click();
        await page.keyboard.type("Beans");
        await table.getByRole("textbox", { name: "Row 1, Column 1" }).press("Tab");
        await page.keyboard.type("12");
        await table.getByRole("button", { name: "Add a column" }).click();
        await table.getByRole("textbox", { name: "Column 3 name" }).fill("Notes");
        await table.getByRole("textbox", { name: "Row 1, Notes" }).fill("sunny  ");
        await table.getByRole("textbox", { name: "Row 1, Notes" }).press("Enter");
        await page.keyboard.type("Peas");
        await visible(table.getByText("Saved", { exact: true }));

        // The paragraph becomes a small heading; its markers stay in the text.
        // The menu opens after white space, never inside a word.
        await editAtEnd(page, inputs(page).first());
        await page.keyboard.type(" ");
        await turnInto(page, "heading3", "heading3");
        await rows(page)
          .filter({ hasText: "Water the beans" })
          .getByRole("checkbox", { name: "Water the beans" })
          .click();
        await title.click();
        // The reload comes once every change is kept.
        await eventually("the stored title", () => storedTitle(serve, notes.field), "Field notes");
        await eventually("the stored blocks", () => storedForm(serve, notes.field), [
          ["heading3", "Plain words with **bold** text"],
          ["heading1", "Findings"],
          ["bulletList", "first point"],
          ["task", "Water the beans", true],
          ["quote", "Measure twice"],
          [
            "table",
            ["Column 1", "Column 2", "Notes"],
            [
              ["Beans", "12", "sunny"],
              ["", "", "Peas"],
            ],
          ],
        ]);
        await page.screenshot({ path: join(shots, "note-blocks-and-table.png"), fullPage: true });

        await page.reload();
        await visible(page.locator("[data-table-block]"));
        await eventually(
          "the title after the reload",
          () => page.getByRole("textbox", { name: "Title" }).inputValue(),
          "Field notes",
        );
        await eventually("the block types after the reload", () => rowTypes(page), [
          "heading3",
          "heading1",
          "bulletList",
          "task",
          "quote",
          "table",
        ]);
        await eventually("the block texts after the reload", () => shownTexts(page), [
          "Plain words with bold text",
          "Findings",
          "first point",
          "Water the beans",
          "Measure twice",
        ]);
        await eventually(
          "the bold word of the first block",
          () => rows(page).nth(0).locator("strong").textContent(),
          "bold",
        );
        await eventually(
          "the task's tick",
          () => rows(page).nth(3).getByRole("checkbox", { name: "Water the beans" }).isChecked(),
          true,
        );
        const stored = page.locator("[data-table-block]");
        await eventually(
          "the table's column names",
          () => stored.locator("thead input").evaluateAll((all) => all.map((input) => input.value)),
          ["Column 1", "Column 2", "Notes"],
        );
        await eventually(
          "the table's cells",
          () => stored.locator("tbody input").evaluateAll((all) => all.map((input) => input.value)),
          ["Beans", "12", "sunny", "", "", "Peas"],
        );
        // Focused, a block holds its stored text with the markers.
        await inputs(page).first().click();
        await eventually(
          "the focused first block's text",
          () => inputs(page).first().textContent(),
          "Plain words with **bold** text",
        );
        await page.getByRole("textbox", { name: "Title" }).click();
      },
    ],
    [
      "a wiki link opens the note it names, which shows the backlink that opens the linking note",
      async ({ serve, page, notes }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await page.getByRole("button", { name: "Start Blank" }).click();
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        notes.second = shownNoteId(page);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await title.fill("Second note");
        await title.press("Tab");
        await eventually("the second note's stored title", () => storedTitle(serve, notes.second), "Second note");

        await openNote(page, serve.origin, notes.field);
        await editAtEnd(page, inputs(page).filter({ hasText: "Measure twice" }));
        await newBlockBelow(page);
        await page.keyboard.type("See [[Seco");
        await visible(page.getByRole("listbox", { name: "Link picker" }));
        await page.getByRole("option", { name: "Second note" }).click();
        await page.getByRole("textbox", { name: "Title" }).click();
        await eventually(
          "the stored block with the link",
          () => storedTexts(serve, notes.field),
          function holdsTheLink(texts) {
            return texts.includes("See [[Second note]]");
          },
        );
        const chip = await visible(page.locator("[data-wiki-link]"));
        await eventually("the link's text", () => chip.textContent(), "[[Second note]]");

        // A click on the chip opens the note it names.
        await chip.click();
        await page.waitForURL(new RegExp(`/documents/${notes.second}$`));
        const links = await visible(page.getByRole("button", { name: /Links to this page/ }));
        await eventually(
          "the count of links to this page",
          async () => (await links.textContent()).trim(),
          "Links to this page1",
        );
        const backlink = await visible(page.locator(`[data-backlink="${notes.field}"]`));
        await eventually("the backlink's text", () => backlink.textContent(), /^Field notes.*See \[\[Second note\]\]/);
        await page.screenshot({ path: join(shots, "note-backlink.png"), fullPage: true });
        await backlink.click();
        await page.waitForURL(new RegExp(`/documents/${notes.field}$`));
      },
    ],
    [
      "renaming a note rewrites the wiki links to it",
      async ({ serve, page, notes }) => {
        await openNote(page, serve.origin, notes.second);
        const title = page.getByRole("textbox", { name: "Title" });
        await title.fill("Renamed note");
        await title.press("Tab");
        await eventually("the renamed note's stored title", () => storedTitle(serve, notes.second), "Renamed note");
        await openNote(page, serve.origin, notes.field);
        await visible(page.locator("[data-wiki-link]"));
        await eventually(
          "the rewritten link's text",
          () => page.locator("[data-wiki-link]").textContent(),
          "[[Renamed note]]",
        );
      },
    ],
    [
      "an earlier version is restored and the editor shows it",
      async ({ serve, page, notes }) => {
        await openNote(page, serve.origin, notes.field);
        await page.getByRole("button", { name: "Version history" }).click();
        const panel = await visible(page.getByRole("complementary", { name: "History" }));
        await panel.getByRole("button", { name: "Save version" }).click();
        await visible(panel.getByRole("status"));
        await eventually(
          "the history panel's status",
          () => panel.getByRole("status").textContent(),
          /^(Version saved\.|This note is already saved exactly as it is\.)$/,
        );
        await panel.getByRole("button", { name: "Close history" }).click();

        await editAtEnd(page, inputs(page).filter({ hasText: "Findings" }));
        await page.keyboard.type(" were wrong");
        await page.getByRole("textbox", { name: "Title" }).click();
        await eventually(
          "the changed heading stored",
          () => storedTexts(serve, notes.field),
          function holdsTheChange(texts) {
            return texts.includes("Findings were wrong");
          },
        );
        await eventually(
          "the changed heading shown",
          () => shownTexts(page),
          function showsTheChange(texts) {
            return texts.includes("Findings were wrong");
          },
        );

        await page.getByRole("button", { name: "Version history" }).click();
        await visible(panel.locator("[data-version]"));
        await panel.locator("[data-version]").first().getByRole("button", { name: "Restore" }).click();
        await visible(panel.getByText("Version restored."));
        await visible(panel.locator("[data-version]").first().getByText("before restore"));
        await eventually(
          "the restored heading shown",
          () => shownTexts(page),
          function showsTheRestoredHeading(texts) {
            return texts.includes("Findings") && !texts.includes("Findings were wrong");
          },
        );
        await page.screenshot({ path: join(shots, "note-history.png") });
        await panel.getByRole("button", { name: "Close history" }).click();

        await page.reload();
        await visible(page.locator("[data-table-block]"));
        await eventually(
          "the restored heading after the reload",
          () => shownTexts(page),
          function showsTheHeading(texts) {
            return texts.includes("Findings");
          },
        );
      },
    ],
    [
      "the outline and the word count follow the text",
      async ({ serve, page, notes }) => {
        await openNote(page, serve.origin, notes.field);
        const outline = page.getByRole("navigation", { name: "Outline" });
        await eventually("the note's outline", () => outline.getByRole("button").allTextContents(), [
          "Plain words with **bold** text",
          "Findings",
        ]);
        const words = async () => Number((await page.locator("[data-stat=words]").textContent()).replace(/\D/g, ""));
        const before = await words();

        await editAtEnd(page, inputs(page).filter({ hasText: "first point" }));
        await page.keyboard.type(" and two more");
        await eventually("the word count with three words more", words, before + 3);
        await newBlockBelow(page);
        await turnInto(page, "heading2", "heading2");
        await page.keyboard.type("Next season");
        await page.getByRole("textbox", { name: "Title" }).click();
        await eventually(
          "the new words stored",
          () => storedForm(serve, notes.field),
          function holdsTheNewWords(form) {
            const texts = form.map((block) => block[1]);
            return (
              texts.includes("first point and two more") &&
              form.some(([type, text]) => type === "heading2" && text === "Next season")
            );
          },
        );
        await eventually("the outline with the new heading", () => outline.getByRole("button").allTextContents(), [
          "Plain words with **bold** text",
          "Findings",
          "Next season",
        ]);
        await eventually("the word count with five words more", words, before + 5);
        await eventually("the one reading-time figure", () => page.getByText(/^\d+ min read$/).count(), 1);

        // The goal prompt is answered with its suggestion, 500 words.
        await page.getByRole("button", { name: "Goal" }).click();
        await visible(
          page.getByText(
            `${(500 - before - 5).toLocaleString("en-US")} words to go · ${Math.round(((before + 5) / 500) * 100)}%`,
          ),
        );
        await page.screenshot({ path: join(shots, "note-outline.png"), fullPage: true });
        await outline.getByRole("button", { name: "Next season" }).click();
        await page.reload();
        await visible(outline.getByRole("button", { name: "Next season" }));
      },
    ],
    [
      "a note is split at a block, merged back into its first part and duplicated",
      async ({ serve, page, notes }) => {
        await openNote(page, serve.origin, notes.field);
        const kept = (await storedBlocks(serve, notes.field)).map((block) => block.block_type);
        const before = await eventually("the note's blocks shown", () => rowTypes(page), kept);
        const quote = rows(page).filter({ hasText: "Measure twice" });
        await quote.hover();
        await quote
          .getByRole("button", { name: "Split here: move this block and everything after it into a new note" })
          .click();
        await page.waitForURL((url) => !url.pathname.endsWith(notes.field));
        const part = shownNoteId(page);
        const partTitle = await visible(page.getByRole("textbox", { name: "Title" }));
        await eventually("the new part's title", () => partTitle.inputValue(), "Field notes (part 2)");
        const moved = before.slice(before.indexOf("quote"));
        await visible(page.locator("[data-table-block]"));
        await eventually("the blocks of the new part", () => rowTypes(page), moved);

        await openNote(page, serve.origin, notes.field);
        await visible(page.locator("[data-wiki-link]"));
        await eventually(
          "the link to the new part",
          () => page.locator("[data-wiki-link]").last().textContent(),
          "[[Field notes (part 2)]]",
        );

        await openNote(page, serve.origin, part);
        await page.getByRole("button", { name: "Merge this note into another" }).click();
        const search = page.getByRole("textbox", { name: "Find the note to merge into" });
        await search.fill("field notes");
        const picker = search.locator("..");
        await eventually("the notes offered to merge into", () => picker.getByRole("listitem").allTextContents(), [
          "Field notes",
        ]);
        await picker.getByRole("button", { name: "Field notes", exact: true }).click();
        await page.waitForURL(new RegExp(`/documents/${notes.field}$`));
        await visible(page.locator("[data-table-block]"));
        const mergedPart = JSON.stringify(["divider", "heading2", ...moved]);
        const merged = await eventually(
          "the blocks after the merge",
          () => rowTypes(page),
          function endsWithTheMergedPart(types) {
            return JSON.stringify(types.slice(-moved.length - 2)) === mergedPart;
          },
        );
        await eventually(
          "the merged part's heading",
          () => shownTexts(page),
          function showsThePartsHeading(texts) {
            return texts.includes("Field notes (part 2)");
          },
        );

        await page.getByRole("button", { name: "Duplicate this document" }).click();
        await page.waitForURL((url) => !url.pathname.endsWith(notes.field));
        const copyTitle = await visible(page.getByRole("textbox", { name: "Title" }));
        await eventually("the copy's title", () => copyTitle.inputValue(), "Field notes copy");
        await visible(page.locator("[data-table-block]"));
        await eventually("the copy's blocks", () => rowTypes(page), merged);
      },
    ],
    [
      "a wiki link typed before its note exists links to that note once it is made, also after a reload",
      async ({ serve, page }) => {
        const blankNote = async (name) => {
          await page.goto(`${serve.origin}/documents/new`);
          await page.getByRole("button", { name: "Start Blank" }).click();
          await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
          const id = shownNoteId(page);
          const title = await visible(page.getByRole("textbox", { name: "Title" }));
          await title.fill(name);
          await title.press("Tab");
          await eventually(`the stored title "${name}"`, () => storedTitle(serve, id), name);
          return id;
        };
        const agenda = await blankNote("Team agenda");
        // The save sends the text, then the note's links: leaving before the
        // second is answered would leave the links unread, so the case waits
        // for the page's own refresh of them.
        const linksRefreshed = page.waitForResponse(
          (response) => response.url().endsWith("/ipc/refresh_document_links"),
          { timeout: 30_000 },
        );
        await editAtEnd(page, inputs(page).first());
        await page.keyboard.type("Topics for [[Weekly Sync]] this week");
        await page.getByRole("textbox", { name: "Title" }).click();
        await eventually(
          "the stored block with the link",
          () => storedTexts(serve, agenda),
          function holdsTheLink(texts) {
            return texts.includes("Topics for [[Weekly Sync]] this week");
          },
        );
        await linksRefreshed;

        const weekly = await blankNote("Weekly Sync");
        await page.reload();
        const links = await visible(page.getByRole("button", { name: /Links to this page/ }));
        await eventually(
          "the count of links to the new note",
          async () => (await links.textContent()).trim(),
          "Links to this page1",
        );
        const backlink = await visible(page.locator(`[data-backlink="${agenda}"]`));
        await eventually(
          "the backlink's text",
          () => backlink.textContent(),
          /^Team agenda.*Topics for \[\[Weekly Sync\]\]/,
        );
        const edge = async () =>
          (await invokeBackEnd(serve, "get_graph_data", {}))[1].some(
            ([source, target]) => source === agenda && target === weekly,
          );
        await eventually("the graph's edge from the agenda to the new note", edge, true);
        await page.screenshot({ path: join(shots, "note-backlink-before-note.png"), fullPage: true });
      },
    ],
  ],
});
