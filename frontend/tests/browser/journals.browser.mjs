// The book creator end to end: a journal chosen by its benefit, dated entry
// pages that open with a prompt, a book built page by page and saved into one
// note, that note opened on the note page, and the journal continued later.
import assert from "node:assert/strict";
import { join } from "node:path";
import { addDays, format, subDays } from "date-fns";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-47";
const PASSWORD = "Keeps-A-Journal-2026";

const entryTitle = (day) => format(day, "EEE, d MMM yyyy");
const dayKey = (day) => format(day, "yyyy-MM-dd");

const pageTitle = (page) => page.getByRole("textbox", { name: "Page title" });
const pageText = (page) => page.getByRole("textbox", { name: "Page text" });
const pageRows = (page) => page.getByRole("list", { name: "Pages" }).getByRole("listitem");
const rowTitles = (page) => pageRows(page).locator("button:not([aria-label])").allTextContents();
const tab = (page, name) => page.getByRole("tab", { name });

async function openCreator(page, origin) {
  await page.goto(`${origin}/book-creator`);
  await visible(page.getByRole("heading", { name: "Book Creator" }));
}

async function setTitle(page, title) {
  await tab(page, "Overview").click();
  await (await visible(page.getByPlaceholder("Enter your book title..."))).fill(title);
}

/** Presses Save and waits for the alert that answers it. */
async function save(page, dialogs, expected) {
  const before = dialogs.length;
  await page.getByRole("button", { name: "Save", exact: true }).click();
  await eventually(`the alert "${expected}"`, () => dialogs.slice(before), [expected]);
}

const notesTitled = async (serve, title) =>
  (await invokeBackEnd(serve, "list_documents", {})).filter((note) => note.title === title);

const storedBlocks = async (serve, id) =>
  (await invokeBackEnd(serve, "get_document_blocks", { documentId: id })).map((b) => [b.block_type, b.content]);

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1440, height: 900 },
  acceptDialogs: true,
  prepare: () => ({ journal: {} }),

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a journal chosen by its benefit opens on today's page with a prompt",
      async ({ serve, page }) => {
        await openCreator(page, serve.origin);
        await tab(page, "Templates").click();
        await visible(page.getByRole("heading", { name: "Choose a journal" }));
        await page.screenshot({ path: join(shots, "journals-chooser.png"), fullPage: true });
        await page.getByRole("group", { name: "Benefits" }).getByRole("button", { name: "Self-Improvement" }).click();
        await eventually(
          "only the Self-Improvement methods",
          () => page.locator("section[aria-label] h3").allTextContents(),
          ["Self-Improvement"],
        );
        await page.getByRole("button", { name: /^Reflective Journal/ }).click();
        const today = new Date();
        await eventually("today's page selected", () => pageTitle(page).inputValue(), entryTitle(today));
        await eventually(
          "today's page opening with its date line and the first prompt",
          async () => (await pageText(page).inputValue()).split("\n\n").slice(0, 3),
          [
            `Date: ${format(today, "EEEE, d MMMM yyyy")}`,
            "What happened today that you have not made sense of yet?",
            "What happened?",
          ],
        );
        await eventually(
          "the group's writing tips",
          () => page.getByRole("region", { name: "Writing Tips" }).textContent(),
          /Write to understand/,
        );
        await eventually(
          "the pages of the journal",
          () => rowTitles(page),
          (titles) => titles.length === 4 && titles[3].startsWith("4Weekly Review"),
        );
      },
    ],
    [
      "dated entries are written for today and a chosen day, each with a fresh prompt",
      async ({ serve, page, dialogs, journal }) => {
        const today = new Date();
        const yesterday = subDays(today, 1);
        const text = await pageText(page).inputValue();
        await pageText(page).fill(`${text}\n\nThe walk by the river cleared my head.`);
        await page.locator('input[type="date"]').fill(dayKey(yesterday));
        await visible(page.getByText(`No entry for ${format(yesterday, "d MMM yyyy")}`));
        await page.getByRole("button", { name: "Write it" }).click();
        await eventually("yesterday's page selected", () => pageTitle(page).inputValue(), entryTitle(yesterday));
        await eventually(
          "yesterday's page asking the next prompt",
          async () => (await pageText(page).inputValue()).split("\n\n")[1],
          "Which moment today had the biggest impact on you, and why?",
        );
        await eventually("two entries counted", () => page.getByText(/^\d+ entries$/).textContent(), "2 entries");
        // A day that has a page is only selected again.
        await page.locator('input[type="date"]').fill(dayKey(today));
        await eventually("today's page selected again", () => pageTitle(page).inputValue(), entryTitle(today));
        await eventually("no page added", () => pageRows(page).count(), 5);
        await page.screenshot({ path: join(shots, "journals-entry.png") });

        await setTitle(page, "River days");
        await save(page, dialogs, "Book saved successfully!");
        const [note] = await notesTitled(serve, "River days");
        assert.equal(note?.template_id, "journal-reflective");
        journal.id = note.id;
        const blocks = await storedBlocks(serve, note.id);
        assert.deepEqual(
          blocks.filter(([type]) => type === "heading1").map(([, content]) => content),
          ["How to Use This Journal", "Getting Set Up", entryTitle(yesterday), entryTitle(today), "Weekly Review"],
        );
        assert.ok(
          blocks.some(([type, content]) => type === "text" && content === "The walk by the river cleared my head."),
        );
      },
    ],
    [
      "a book is built page by page, saved into one note and rewritten in place",
      async ({ serve, page, dialogs }) => {
        await openCreator(page, serve.origin);
        await setTitle(page, "The Long Road");
        await page.getByRole("button", { name: "Start Writing" }).click();
        await eventually("the novel outline", () => pageRows(page).count(), 15);
        await eventually("the outline's words", () => page.getByLabel("Total Words").textContent(), "353");
        await eventually("the outline's pages", () => page.getByLabel("Est. Pages").textContent(), "2");

        await tab(page, "Chapters").click();
        await page.getByRole("button", { name: "Add a page at the end" }).click();
        await eventually("the new last page selected", () => pageTitle(page).inputValue(), "Chapter 15");
        await pageTitle(page).fill("Chapter 9: Home");
        await pageText(page).fill("She came home at last.\n\nThe door was open.");
        await eventually(
          "the new page's words in the total",
          () => page.getByLabel("Total Words").textContent(),
          "362",
        );
        // Chapter 8, the thirteenth page, goes.
        await pageRows(page).nth(12).hover();
        await page.getByRole("button", { name: "Delete Chapter 8" }).click();
        await eventually("fifteen pages again", () => pageRows(page).count(), 15);
        await eventually("the total without Chapter 8", () => page.getByLabel("Total Words").textContent(), "328");
        await page.screenshot({ path: join(shots, "journals-book.png") });

        await tab(page, "Preview").click();
        await visible(page.getByRole("article", { name: "Preview" }).getByText("She came home at last."));
        await page.screenshot({ path: join(shots, "journals-preview.png") });
        await tab(page, "Formatting").click();
        await visible(page.getByRole("heading", { name: "Book Formatting" }));
        await page.screenshot({ path: join(shots, "journals-formatting.png") });
        await page.getByRole("button", { name: "Settings" }).click();
        const dialog = await visible(page.getByRole("dialog", { name: "Advanced Settings" }));
        await page.screenshot({ path: join(shots, "journals-settings.png") });
        await dialog.getByRole("button", { name: "Done" }).click();
        await eventually("the settings dialog closed", () => page.getByRole("dialog").count(), 0);

        await save(page, dialogs, "Book saved successfully!");
        await eventually(
          "Start Writing hidden once the note is bound",
          () => page.getByRole("button", { name: "Start Writing" }).count(),
          0,
        );
        const [note, ...others] = await notesTitled(serve, "The Long Road");
        assert.equal(others.length, 0);
        assert.equal(note.template_id ?? "", "");
        const firstBlocks = await storedBlocks(serve, note.id);
        assert.equal(firstBlocks.filter(([type]) => type === "heading1").length, 15);

        await tab(page, "Chapters").click();
        await pageText(page).fill("She came home at last.\n\nThe door was open.\n\nNobody asked where she had been.");
        await save(page, dialogs, "Book updated successfully!");
        assert.equal((await notesTitled(serve, "The Long Road")).length, 1);
        const blocks = await storedBlocks(serve, note.id);
        assert.deepEqual(blocks.slice(-4), [
          ["heading1", "Chapter 9: Home"],
          ["text", "She came home at last."],
          ["text", "The door was open."],
          ["text", "Nobody asked where she had been."],
        ]);
        const versions = await invokeBackEnd(serve, "list_document_versions", { documentId: note.id });
        assert.ok(versions.length >= 1, "a version of the note is kept from before the rewrite");
        assert.equal(versions[0].block_count, firstBlocks.length);
      },
    ],
    [
      "the saved book opens as a note",
      async ({ serve, page }) => {
        const [note] = await notesTitled(serve, "The Long Road");
        await page.goto(`${serve.origin}/documents/${note.id}`);
        await eventually(
          "the note's title",
          async () => (await visible(page.getByRole("textbox", { name: "Title" }))).inputValue(),
          "The Long Road",
        );
        await visible(page.locator("[data-block-input]").filter({ hasText: "Nobody asked where she had been." }));
        await visible(page.locator("[data-block-input]").filter({ hasText: "Chapter 9: Home" }));
        await page.screenshot({ path: join(shots, "journals-note.png") });
      },
    ],
    [
      "the journal is continued from Your journals, keeping its pages",
      async ({ serve, page, journal }) => {
        await openCreator(page, serve.origin);
        await tab(page, "Templates").click();
        const yours = page.getByRole("region", { name: "Your journals" });
        await visible(yours.getByRole("button", { name: /River days/ }));
        await eventually("only the journal listed", () => yours.getByRole("button").count(), 1);
        await page.getByPlaceholder("Search journal methods...").fill("letter");
        await eventually(
          "the two letter methods and no outlines",
          () => page.locator("section[aria-label] h3").allTextContents(),
          ["Your journals", "Emotional Health", "Manifestation"],
        );
        await page.screenshot({ path: join(shots, "journals-continue.png") });
        await yours.getByRole("button", { name: /River days/ }).click();
        const today = new Date();
        await eventually("today's page selected", () => pageTitle(page).inputValue(), entryTitle(today));
        await eventually(
          "what was written today",
          () => pageText(page).inputValue(),
          /The walk by the river cleared my head\.$/,
        );
        await eventually("no page added", () => pageRows(page).count(), 5);
        // A day later than every page goes to the very end, after the review.
        const tomorrow = addDays(today, 1);
        await page.locator('input[type="date"]').fill(dayKey(tomorrow));
        await page.getByRole("button", { name: "Write it" }).click();
        await eventually(
          "tomorrow's page last",
          async () => (await rowTitles(page)).at(-1),
          (t) => t?.startsWith(`6${entryTitle(tomorrow)}`),
        );
        assert.ok(journal.id);
      },
    ],
  ],
});
