// Steps shared by browser tests and benchmarks that need a signed-in vault
// and notes to write in: the first sign-in of the administrator on a fresh
// ostravellium-serve, and a blank note opened from the template chooser.
import { invokeBackEnd, visible } from "./harness.mjs";

/** Signs in with the installer's password, sets `password` and keeps every offered feature. */
export async function firstSignIn(page, serve, { initialPassword, password }) {
  await page.goto(serve.url);
  await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
  await page.getByLabel("Password", { exact: true }).fill(initialPassword);
  await page.getByRole("button", { name: "Sign in" }).click();
  await visible(page.getByRole("heading", { name: "Choose your own password" }));
  await page.getByLabel("Current password", { exact: true }).fill(initialPassword);
  await page.getByLabel("New password", { exact: true }).fill(password);
  await page.getByLabel("New password again", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Save password and continue" }).click();
  await (await visible(page.getByRole("button", { name: /^Save and open with \d+ features$/ }))).click();
  await visible(page.getByRole("navigation", { name: "Features" }));
}

/** The case that opens many suites: the administrator's first sign-in, as firstSignIn does it. */
export const administratorSignsIn = (passwords) => [
  "the administrator signs in",
  async ({ serve, page }) => {
    await firstSignIn(page, serve, passwords);
  },
];

/** A note made through the back-end (in `folderId`, when given) whose blocks hold `blocks` ([type, text]), in order; its id. */
export async function noteWithBlocks(serve, title, blocks, folderId = null) {
  const note = await invokeBackEnd(serve, "create_document", { title, folderId, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  const [[firstType, firstText], ...rest] = blocks;
  await invokeBackEnd(serve, "update_block", { id: first.id, blockType: firstType, content: firstText });
  for (const [index, [blockType, content]] of rest.entries()) {
    await invokeBackEnd(serve, "create_block", { documentId: note.id, blockType, content, position: index + 1 });
  }
  return note.id;
}

/** The id of the note the page shows. */
export const shownNoteId = (page) => decodeURIComponent(new URL(page.url()).pathname.split("/").pop());

/** Makes a blank note from the template chooser and answers its id once it is open. */
export async function blankNote(page, origin) {
  await page.goto(`${origin}/documents/new`);
  await (await visible(page.getByRole("button", { name: "Start Blank" }))).click();
  await page.waitForURL(/\/documents\/(?!new)[^/]+$/);
  await visible(page.locator("[data-block-input]"));
  return shownNoteId(page);
}

/**
 * The place (0-based) of the block row holding the caret, or null. A place, not
 * an id: a new block's row takes its stored id once the back-end answers.
 */
export function caretRow(page) {
  return page.evaluate(() => {
    const row = document.activeElement?.closest('[id^="block-"]');
    return row ? [...document.querySelectorAll('[id^="block-"]')].indexOf(row) : null;
  });
}

/** The caret's offset in the text of the block being edited, or null. */
export const caretOffset = (page) =>
  page.evaluate(() => {
    const block = document.activeElement?.closest("[data-block-input]");
    const selection = document.getSelection();
    if (!block || !selection || selection.rangeCount === 0) return null;
    const range = document.createRange();
    range.selectNodeContents(block);
    range.setEnd(selection.anchorNode, selection.anchorOffset);
    return range.toString().length;
  });
