// Writing in notes on a fresh vault: a note from a template, blocks of
// several types typed and turned into others, a table, every change kept over
// a reload; a wiki link and the backlink it makes; a rename that rewrites the
// link; an earlier version restored; the outline and the word count
// following the text.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openBrowser, shots, startServe, visible } from "./harness.mjs";

const INITIAL = "Printed-By-The-Installer-17";
const PASSWORD = "Notes-Keeper-of-2026";

/** Waits until no call has been in flight for a while: typing has been saved. */
function callTracker(page) {
  let inFlight = 0;
  let lastChange = Date.now();
  const isCall = (request) => new URL(request.url()).pathname.startsWith("/ipc/");
  page.on("request", (request) => {
    if (!isCall(request)) return;
    inFlight += 1;
    lastChange = Date.now();
  });
  const done = (request) => {
    if (!isCall(request)) return;
    inFlight -= 1;
    lastChange = Date.now();
  };
  page.on("requestfinished", done);
  page.on("requestfailed", done);
  return async function settled(quiet = 700) {
    const deadline = Date.now() + 15000;
    while (inFlight > 0 || Date.now() - lastChange < quiet) {
      if (Date.now() > deadline) throw new Error(`calls still in flight: ${inFlight}`);
      await new Promise((done) => setTimeout(done, 50));
    }
  };
}

const rows = (page) => page.locator('[id^="block-"]');
const inputs = (page) => page.locator("[data-block-input]");

/** Clicks a block and puts the caret at the end of its text. */
async function editAtEnd(page, locator) {
  await locator.click();
  await page.keyboard.press("Control+End");
}

/** Types "/" and a filter into the focused block and takes the first entry. */
async function turnInto(page, filter) {
  await page.keyboard.type(`/${filter}`);
  await visible(page.getByRole("listbox", { name: "Blocks" }));
  await page.keyboard.press("Enter");
}

/**
 * Enter in a block: the new block comes back from the back-end and takes the
 * caret; like a person, the test types on once the caret is there.
 */
async function newBlockBelow(page) {
  const before = await inputs(page).count();
  await page.keyboard.press("Enter");
  await page.waitForFunction(
    (count) =>
      document.querySelectorAll("[data-block-input]").length === count + 1 &&
      document.activeElement?.hasAttribute("data-block-input") &&
      document.activeElement.textContent === "",
    before,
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

const noteId = (page) => decodeURIComponent(new URL(page.url()).pathname.split("/").pop());

export default {
  async setup() {
    mkdirSync(shots, { recursive: true });
    const serve = await startServe({ initialPassword: INITIAL });
    const browser = await openBrowser({ width: 1400, height: 900 });
    const page = browser.page;
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    // Confirmations are answered yes; a prompt takes its suggested answer.
    page.on("dialog", (dialog) => dialog.accept(dialog.type() === "prompt" ? dialog.defaultValue() : undefined));
    return { serve, browser, page, settled: callTracker(page), errors, notes: {} };
  },

  async teardown({ serve, browser, errors }) {
    await browser?.close();
    const result = await serve?.stop();
    assert.equal(result?.code, 0, "ostravellium-serve ends with status 0 on SIGTERM");
    assert.deepEqual(errors ?? [], [], "no uncaught errors on the page");
  },

  tests: [
    [
      "the administrator signs in and reaches the layout",
      async ({ serve, page }) => {
        await page.goto(serve.url);
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        await page.getByLabel("Password", { exact: true }).fill(INITIAL);
        await page.getByRole("button", { name: "Sign in" }).click();
        await visible(page.getByRole("heading", { name: "Choose your own password" }));
        await page.getByLabel("Current password", { exact: true }).fill(INITIAL);
        await page.getByLabel("New password", { exact: true }).fill(PASSWORD);
        await page.getByLabel("New password again", { exact: true }).fill(PASSWORD);
        await page.getByRole("button", { name: "Save password and continue" }).click();
        await page.getByRole("button", { name: /^Save and open with \d+ features$/ }).click();
        await visible(page.getByRole("navigation", { name: "Features" }));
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
        notes.meeting = noteId(page);
        assert.equal(await (await visible(page.getByRole("textbox", { name: "Title" }))).inputValue(), "Meeting Notes");
        await visible(rows(page));
        const types = await rowTypes(page);
        assert.equal(types.length, 16);
        assert.deepEqual(types.slice(0, 3), ["heading1", "heading2", "text"]);
        assert.ok(types.includes("task") && types.includes("numberedList"));
        const outline = page.getByRole("navigation", { name: "Outline" });
        assert.deepEqual(await outline.getByRole("button").allTextContents(), [
          "Meeting Notes", "Details", "Agenda", "Discussion", "Action Items", "Next Steps",
        ]);
        assert.ok(!(await shownTexts(page)).some((text) => text.includes("{{date}}")), "the template's date is filled in");
        await page.screenshot({ path: join(shots, "note-from-template.png"), fullPage: true });
      },
    ],
    [
      "blocks of several types are typed and turned into others, a table is added, and a reload keeps it all",
      async ({ serve, page, settled, notes }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await page.getByRole("button", { name: "Start Blank" }).click();
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        notes.field = noteId(page);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await title.fill("Field notes");
        await title.press("Tab");

        await editAtEnd(page, inputs(page).first());
        await page.keyboard.type("Plain words with **bold** text");
        await newBlockBelow(page);
        await turnInto(page, "heading 1");
        await page.keyboard.type("Findings");
        await newBlockBelow(page);
        await turnInto(page, "bullet");
        await page.keyboard.type("first point");
        await newBlockBelow(page);
        await turnInto(page, "task");
        await page.keyboard.type("Water the beans");
        await newBlockBelow(page);
        await turnInto(page, "quote");
        await page.keyboard.type("Measure twice");
        await newBlockBelow(page);
        await turnInto(page, "table");

        // A new table block is read from the back-end, which answers one column for a block
        // whose props hold no table yet.
        const table = await visible(page.locator("[data-table-block]"));
        await visible(table.getByText("1 × 1", { exact: true }));
        await table.getByRole("textbox", { name: "Row 1, Column 1" }).click();
        await page.keyboard.type("Beans");
        await table.getByRole("button", { name: "Add a column" }).click();
        await table.getByRole("textbox", { name: "Row 1, Column 1" }).press("Tab");
        await page.keyboard.type("12");
        await table.getByRole("button", { name: "Add a column" }).click();
        await table.getByRole("textbox", { name: "Column 3 name" }).fill("Notes");
        await table.getByRole("textbox", { name: "Row 1, Notes" }).fill("sunny  ");
        await table.getByRole("textbox", { name: "Row 1, Notes" }).press("Enter");
        await page.keyboard.type("Peas");
        await visible(table.getByText("Saved", { exact: true }));

        // The paragraph becomes a small heading; its markers stay in the text.
        await editAtEnd(page, inputs(page).first());
        await turnInto(page, "heading 3");
        await rows(page).filter({ hasText: "Water the beans" }).getByRole("checkbox", { name: "Done" }).click();
        await title.click();
        await settled();
        await page.screenshot({ path: join(shots, "note-blocks-and-table.png"), fullPage: true });

        await page.reload();
        await visible(page.locator("[data-table-block]"));
        assert.equal(await page.getByRole("textbox", { name: "Title" }).inputValue(), "Field notes");
        assert.deepEqual(await rowTypes(page), ["heading3", "heading1", "bulletList", "task", "quote", "table"]);
        assert.deepEqual(await shownTexts(page), ["Plain words with bold text", "Findings", "first point", "Water the beans", "Measure twice"]);
        assert.equal(await page.locator("#" + (await rows(page).nth(0).getAttribute("id")) + " strong").textContent(), "bold");
        assert.equal(await rows(page).nth(3).getByRole("checkbox", { name: "Done" }).isChecked(), true);
        const stored = page.locator("[data-table-block]");
        const names = await stored.locator("thead input").evaluateAll((all) => all.map((input) => input.value));
        assert.deepEqual(names, ["Column 1", "Column 2", "Notes"]);
        const cells = await stored.locator("tbody input").evaluateAll((all) => all.map((input) => input.value));
        assert.deepEqual(cells, ["Beans", "12", "sunny", "", "", "Peas"]);
        // Focused, a block holds its stored text with the markers.
        await inputs(page).first().click();
        assert.equal(await inputs(page).first().textContent(), "Plain words with **bold** text");
        await page.getByRole("textbox", { name: "Title" }).click();
      },
    ],
    [
      "a wiki link opens the note it names, which shows the backlink that opens the linking note",
      async ({ serve, page, settled, notes }) => {
        await page.goto(`${serve.origin}/documents/new`);
        await page.getByRole("button", { name: "Start Blank" }).click();
        await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
        notes.second = noteId(page);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await title.fill("Second note");
        await title.press("Tab");
        await settled();

        await openNote(page, serve.origin, notes.field);
        await editAtEnd(page, inputs(page).filter({ hasText: "Measure twice" }));
        await newBlockBelow(page);
        await page.keyboard.type("See [[Seco");
        await visible(page.getByRole("listbox", { name: "Link picker" }));
        await page.getByRole("option", { name: "Second note" }).click();
        await page.getByRole("textbox", { name: "Title" }).click();
        await settled();
        const chip = await visible(page.locator("[data-wiki-link]"));
        assert.equal(await chip.textContent(), "[[Second note]]");

        // A click on the chip opens the note it names.
        await chip.click();
        await page.waitForURL(new RegExp(`/documents/${notes.second}$`));
        const links = await visible(page.getByRole("button", { name: /Links to this page/ }));
        assert.equal((await links.textContent()).trim(), "Links to this page1");
        const backlink = await visible(page.locator(`[data-backlink="${notes.field}"]`));
        assert.match(await backlink.textContent(), /^Field notes.*See \[\[Second note\]\]/);
        await page.screenshot({ path: join(shots, "note-backlink.png"), fullPage: true });
        await backlink.click();
        await page.waitForURL(new RegExp(`/documents/${notes.field}$`));
      },
    ],
    [
      "renaming a note rewrites the wiki links to it",
      async ({ serve, page, settled, notes }) => {
        await openNote(page, serve.origin, notes.second);
        const title = page.getByRole("textbox", { name: "Title" });
        await title.fill("Renamed note");
        await title.press("Tab");
        await settled();
        await openNote(page, serve.origin, notes.field);
        await visible(page.locator("[data-wiki-link]"));
        assert.equal(await page.locator("[data-wiki-link]").textContent(), "[[Renamed note]]");
      },
    ],
    [
      "an earlier version is restored and the editor shows it",
      async ({ serve, page, settled, notes }) => {
        await openNote(page, serve.origin, notes.field);
        await page.getByRole("button", { name: "Version history" }).click();
        const panel = await visible(page.getByRole("complementary", { name: "History" }));
        await panel.getByRole("button", { name: "Save version" }).click();
        await visible(panel.getByRole("status"));
        assert.match(await panel.getByRole("status").textContent(), /^(Version saved\.|This note is already saved exactly as it is\.)$/);
        await panel.getByRole("button", { name: "Close history" }).click();

        await editAtEnd(page, inputs(page).filter({ hasText: "Findings" }));
        await page.keyboard.type(" were wrong");
        await page.getByRole("textbox", { name: "Title" }).click();
        await settled();
        assert.ok((await shownTexts(page)).includes("Findings were wrong"));

        await page.getByRole("button", { name: "Version history" }).click();
        await visible(panel.locator("[data-version]"));
        await panel.locator("[data-version]").first().getByRole("button", { name: "Restore" }).click();
        await visible(panel.getByText("Version restored."));
        await visible(panel.locator("[data-version]").first().getByText("before restore"));
        assert.ok((await shownTexts(page)).includes("Findings"));
        assert.ok(!(await shownTexts(page)).includes("Findings were wrong"));
        await page.screenshot({ path: join(shots, "note-history.png") });
        await panel.getByRole("button", { name: "Close history" }).click();

        await page.reload();
        await visible(page.locator("[data-table-block]"));
        assert.ok((await shownTexts(page)).includes("Findings"));
      },
    ],
    [
      "the outline and the word count follow the text",
      async ({ serve, page, settled, notes }) => {
        await openNote(page, serve.origin, notes.field);
        const outline = page.getByRole("navigation", { name: "Outline" });
        assert.deepEqual(await outline.getByRole("button").allTextContents(), ["Plain words with **bold** text", "Findings"]);
        const words = async () => Number((await page.locator("[data-stat=words]").textContent()).replace(/\D/g, ""));
        const before = await words();

        await editAtEnd(page, inputs(page).filter({ hasText: "first point" }));
        await page.keyboard.type(" and two more");
        assert.equal(await words(), before + 3);
        await newBlockBelow(page);
        await turnInto(page, "heading 2");
        await page.keyboard.type("Next season");
        await page.getByRole("textbox", { name: "Title" }).click();
        await settled();
        assert.deepEqual(await outline.getByRole("button").allTextContents(), [
          "Plain words with **bold** text", "Findings", "Next season",
        ]);
        assert.equal(await words(), before + 5);
        assert.equal(await page.getByText(/^\d+ min read$/).count(), 1);

        // The goal prompt is answered with its suggestion, 500 words.
        await page.getByRole("button", { name: "Goal" }).click();
        await visible(page.getByText(`${(500 - before - 5).toLocaleString("en-US")} words to go · ${Math.round(((before + 5) / 500) * 100)}%`));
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
        const before = await rowTypes(page);
        const quote = rows(page).filter({ hasText: "Measure twice" });
        await quote.hover();
        await quote.getByRole("button", { name: "Split here: move this block and everything after it into a new note" }).click();
        await page.waitForURL((url) => !url.pathname.endsWith(notes.field));
        const part = noteId(page);
        assert.equal(await (await visible(page.getByRole("textbox", { name: "Title" }))).inputValue(), "Field notes (part 2)");
        const moved = before.slice(before.indexOf("quote"));
        await visible(page.locator("[data-table-block]"));
        assert.deepEqual(await rowTypes(page), moved);

        await openNote(page, serve.origin, notes.field);
        await visible(page.locator("[data-wiki-link]"));
        assert.equal(await page.locator("[data-wiki-link]").last().textContent(), "[[Field notes (part 2)]]");

        await openNote(page, serve.origin, part);
        await page.getByRole("button", { name: "Merge this note into another" }).click();
        const search = page.getByRole("textbox", { name: "Find the note to merge into" });
        await search.fill("field notes");
        const picker = search.locator("..");
        assert.deepEqual(await picker.getByRole("listitem").allTextContents(), ["Field notes"]);
        await picker.getByRole("button", { name: "Field notes", exact: true }).click();
        await page.waitForURL(new RegExp(`/documents/${notes.field}$`));
        await visible(page.locator("[data-table-block]"));
        const merged = await rowTypes(page);
        assert.deepEqual(merged.slice(-moved.length - 2), ["divider", "heading2", ...moved]);
        assert.ok((await shownTexts(page)).includes("Field notes (part 2)"));

        await page.getByRole("button", { name: "Duplicate this document" }).click();
        await page.waitForURL((url) => !url.pathname.endsWith(notes.field));
        assert.equal(await (await visible(page.getByRole("textbox", { name: "Title" }))).inputValue(), "Field notes copy");
        await visible(page.locator("[data-table-block]"));
        assert.deepEqual(await rowTypes(page), merged);
      },
    ],
  ],
};
