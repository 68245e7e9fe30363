// The table of typing cases (tests/typing/typingCases.json) in Chromium: each
// case makes its notes through the loopback shell, opens the page, puts the
// keys where it says, types at a person's speed and waits until the back-end
// holds what the case expects. The desktop window runs the same table.
import { browserSuite, eventually, invokeBackEnd } from "./harness.mjs";
import { firstSignIn, shownNoteId } from "./vault.mjs";
import { blockAsCase, keyGapsMs, noteMatches, typingCases } from "../typing/typingCases.mjs";

const INITIAL = "Printed-By-The-Installer-64";
const PASSWORD = "Both-Engines-Keep-Every-Key-64";

/** Makes the case's note through the back-end: its title and blocks, each block a text or {type, content, props}. */
async function makeNote(serve, { title, blocks }) {
  const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  const specs = blocks.map((block) => (typeof block === "string" ? { type: "text", content: block } : block));
  if (specs.length === 0) await invokeBackEnd(serve, "delete_block", { id: first.id });
  for (const [i, spec] of specs.entries()) {
    const id =
      i === 0
        ? first.id
        : (
            await invokeBackEnd(serve, "create_block", {
              documentId: note.id,
              blockType: spec.type,
              content: spec.content ?? "",
              position: i,
              parentId: null,
            })
          ).id;
    await invokeBackEnd(serve, "update_block", {
      id,
      blockType: spec.type,
      content: spec.content ?? "",
      ...(spec.props ? { props: spec.props } : {}),
    });
  }
  return { id: note.id, rows: specs.length };
}

/** The note as the back-end holds it: its title and its blocks as the cases name them. */
async function storedNote(serve, id) {
  const note = await invokeBackEnd(serve, "get_document", { id });
  const blocks = await invokeBackEnd(serve, "get_document_blocks", { documentId: id });
  return { title: note?.title, blocks: blocks.map(blockAsCase) };
}

/** The keys of a case: each one pressed, then the next gap of the table. */
let gap = 0;
async function typeAsAPerson(page, text) {
  for (const key of text) {
    await page.keyboard.type(key);
    await page.waitForTimeout(keyGapsMs[gap++ % keyGapsMs.length]);
  }
}

/** Puts the keys where the case says, the caret at the end, once the page shows it. */
async function focusFor(page, focus) {
  const script = ({ block, title, field }) => {
    const target = title
      ? document.querySelector('textarea[aria-label="Title"]')
      : field
        ? document.querySelector(field)
        : document.querySelectorAll('[id^="block-"]')[block]?.querySelector("[data-block-input]");
    if (!target) return false;
    if (document.activeElement !== target) target.focus();
    if ("setSelectionRange" in target) target.setSelectionRange(target.value.length, target.value.length);
    return document.activeElement === target && (block === undefined || target.isContentEditable);
  };
  await eventually(`the keys in ${JSON.stringify(focus)}`, () => page.evaluate(script, focus), true);
}

async function runStep(page, serve, step, expectHeld) {
  if (step.type !== undefined) await typeAsAPerson(page, step.type);
  else if (step.press !== undefined) {
    await page.keyboard.press(step.press);
    await page.waitForTimeout(keyGapsMs[gap++ % keyGapsMs.length]);
  } else if (step.waitFor !== undefined) await page.waitForSelector(step.waitFor, { state: "attached" });
  else if (step.click !== undefined) await page.locator(`xpath=${step.click}`).click();
  else if (step.reload) await page.reload();
  else if (step.expect !== undefined) await expectHeld(step.expect);
  else throw new Error(`a step of no known kind: ${JSON.stringify(step)}`);
}

const tests = typingCases.map(({ name, notes = [], open, focus, steps, expect }) => [
  name,
  async ({ serve, page }) => {
    for (const title of notes) await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
    if (open.path) {
      await page.goto(`${serve.origin}${open.path}`);
    } else {
      const { id, rows } = await makeNote(serve, open);
      await page.goto(`${serve.origin}/documents/${id}`);
      await eventually("the note's rows on the page", () => page.locator('[id^="block-"]').count(), rows);
    }
    if (focus) await focusFor(page, focus);
    const expectHeld = (expected) =>
      eventually(
        `the note to hold ${JSON.stringify(expected)}`,
        () => storedNote(serve, shownNoteId(page)),
        (note) => noteMatches(note, expected),
      );
    for (const step of steps) await runStep(page, serve, step, expectHeld);
    await expectHeld(expect);
  },
]);

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  async prepare({ serve, page }) {
    await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
  },
  tests,
});
