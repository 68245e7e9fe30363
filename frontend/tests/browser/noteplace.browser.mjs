// The note page keeps its place and acts on the note shown: after a duplicate,
// a split or a merge opens another note, nothing of the note being left can
// still be acted on (a click or Ctrl+S that comes the moment the address
// changes reaches no header of it), and the header's Export, Ctrl+S and trash
// act on the note that opened.
import { readFile } from "node:fs/promises";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Keeps-Its-Place-2026";

/** A note made through the back-end whose blocks hold `blocks` ([type, text]), in order; its id. */
async function noteWith(serve, title, blocks) {
  const note = await invokeBackEnd(serve, "create_document", { title, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  const [[firstType, firstText], ...rest] = blocks;
  await invokeBackEnd(serve, "update_block", { id: first.id, blockType: firstType, content: firstText });
  for (const [index, [blockType, content]] of rest.entries()) {
    await invokeBackEnd(serve, "create_block", { documentId: note.id, blockType, content, position: index + 1 });
  }
  return note.id;
}

const trashedIds = async (serve) =>
  (await invokeBackEnd(serve, "list_trashed_documents")).map((note) => note.id).sort();

/**
 * Arms the page so that, the moment its address next changes to another
 * note, the header is pressed before anything else runs: Ctrl+S, Export and
 * the trash button (when there are any). What was on screen then is kept in
 * `window.__atAddressChange`.
 */
const pressHeaderAtAddressChange = (page) =>
  page.evaluate(() => {
    const push = history.pushState;
    history.pushState = function pushed(...args) {
      const before = location.pathname;
      push.apply(this, args);
      if (location.pathname === before || window.__atAddressChange) return;
      queueMicrotask(() => {
        const exportButton = document.querySelector('button[aria-label="Export to Markdown"]');
        const trashButton = document.querySelector('button[aria-label="Move this document to the trash"]');
        window.__atAddressChange = {
          address: location.pathname,
          title: document.querySelector('textarea[aria-label="Title"]')?.value ?? null,
        };
        document.dispatchEvent(
          new KeyboardEvent("keydown", { key: "s", ctrlKey: true, bubbles: true, cancelable: true }),
        );
        exportButton?.click();
        trashButton?.click();
      });
    };
  });

const shownTitle = (page) => page.getByRole("textbox", { name: "Title" }).inputValue();

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 900, height: 800 },
  acceptDialogs: true,
  async prepare({ page }) {
    const downloads = [];
    page.on("download", (download) => downloads.push(download));
    return { downloads };
  },

  tests: [
    [
      "the administrator signs in",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await noteWith(serve, "Merge target", [["text", "Target words"]]);
      },
    ],
    ...[
      [
        "a duplicate",
        async (page) => {
          await page.getByRole("button", { name: "Duplicate this document" }).click();
          return "Harbour plan copy";
        },
      ],
      [
        "a split",
        async (page) => {
          const row = page.locator('[id^="block-"]').nth(1);
          await row.hover();
          await row.getByRole("button", { name: /^Split here/ }).click();
          return "Harbour plan (part 2)";
        },
      ],
      [
        "a merge",
        async (page) => {
          await page.getByRole("button", { name: "Merge this note into another" }).click();
          await page.getByRole("textbox", { name: "Find the note to merge into" }).pressSequentially("Merge t", {
            delay: 20,
          });
          await (await visible(page.getByRole("button", { name: "Merge target", exact: true }))).click();
          return "Merge target";
        },
      ],
    ].map(([how, act]) => [
      `after ${how} opens another note, a press at the moment the address changes acts on no note being left`,
      async ({ serve, page, downloads }) => {
        const left = await noteWith(serve, "Harbour plan", [
          ["text", "Original words"],
          ["text", "Second part"],
        ]);
        await page.goto(`${serve.origin}/documents/${left}`);
        await eventually("the note shown", () => shownTitle(page), "Harbour plan");
        const trashedBefore = await trashedIds(serve);
        const downloadsBefore = downloads.length;
        await pressHeaderAtAddressChange(page);
        const opened = await act(page);
        await eventually(`the note "${opened}" shown`, () => shownTitle(page), opened);
        const seen = await page.evaluate(() => window.__atAddressChange);
        await eventually(
          "no header of the note being left on screen once the address named the next note",
          () => seen,
          (value) => value !== undefined && value.title === null,
        );
        // A merge trashes the note it leaves itself; nothing else may go.
        const expectedTrash = how === "a merge" ? [...trashedBefore, left].sort() : trashedBefore;
        await eventually("the trash as before", () => trashedIds(serve), expectedTrash);
        await eventually(
          "no Markdown downloaded of the note being left",
          () => downloads.slice(downloadsBefore).map((download) => download.suggestedFilename()),
          [],
        );
        await page.keyboard.press("Control+s");
        const saved = await eventually(
          "Ctrl+S downloading the note shown",
          () => downloads.slice(downloadsBefore).map((download) => download.suggestedFilename()),
          (names) => names.length === 1,
        );
        if (saved[0] !== `${opened}.md`) throw new Error(`Ctrl+S downloaded ${saved[0]}, not ${opened}.md`);
      },
    ]),
    [
      "a duplicate that opens is at once exported, saved and trashed: each acts on the copy",
      async ({ serve, page, downloads }) => {
        const original = await noteWith(serve, "Tide log", [["text", "High water at six"]]);
        await page.goto(`${serve.origin}/documents/${original}`);
        await eventually("the original shown", () => shownTitle(page), "Tide log");
        const downloadsBefore = downloads.length;
        await page.getByRole("button", { name: "Duplicate this document" }).click();
        await eventually("the copy shown", () => shownTitle(page), "Tide log copy");
        const copy = shownNoteId(page);
        await page.getByRole("button", { name: "Export to Markdown" }).click();
        await page.keyboard.press("Control+s");
        const fresh = () => downloads.slice(downloadsBefore);
        await eventually(
          "two downloads, both of the copy",
          () => fresh().map((download) => download.suggestedFilename()),
          ["Tide log copy.md", "Tide log copy.md"],
        );
        for (const download of fresh()) {
          const text = await readFile(await download.path(), "utf8");
          if (!text.includes("Tide log copy") || !text.includes("High water at six"))
            throw new Error(`the download holds ${JSON.stringify(text)}`);
        }
        await page.getByRole("button", { name: "Move this document to the trash" }).click();
        await page.waitForURL(/\/documents$/);
        const trashed = await trashedIds(serve);
        if (!trashed.includes(copy) || trashed.includes(original))
          throw new Error(`the trash holds ${JSON.stringify(trashed)}: the copy ${copy}, not the original ${original}`);
      },
    ],
  ],
});
