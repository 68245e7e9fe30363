// Actions a pointer reaches are reached by the keyboard too, over the real
// back-end, walked by Tab and Enter: each row's delete button (a task, a
// kanban card, a sidebar folder, a note inside a folder) is the Tab stop
// after the row's own control and shows while the row holds the focus; after
// a change that takes the focused control away (a task added, the task form
// closed, a card moved to another column, a note restored from the trash) the
// keys go to the control that follows it, never the page's body; and a wiki
// link in a note is a Tab stop that opens its note on Enter.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn, noteWithBlocks, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-61";
const PASSWORD = "Walks-By-The-Keys-2026";

/** What holds the keys: "body", or the element's role (or tag) and accessible name, and whether it is shown. */
const keyHolder = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "body";
    const role = active.getAttribute("role") ?? active.tagName.toLowerCase();
    const name = active.getAttribute("aria-label") ?? active.textContent.trim();
    let shown = active.checkVisibility({ opacityProperty: true, visibilityProperty: true });
    for (let at = active; shown && at; at = at.parentElement) shown = getComputedStyle(at).opacity !== "0";
    return `${role} ${name}${shown ? "" : " (not shown)"}${active.disabled ? " (disabled)" : ""}`;
  });

/** A note with one text block holding `text`; answers its id. */
const noteWith = (serve, title, text, folderId = null) => noteWithBlocks(serve, title, [["text", text]], folderId);

const task = (serve, title) => invokeBackEnd(serve, "create_task", { title, priority: 0, tags: [] });
const storedTask = async (serve, title) =>
  (await invokeBackEnd(serve, "list_tasks", {})).find((entry) => entry.title === title);
const sidebarOf = (page) => page.getByRole("complementary", { name: "Sidebar" });

/** Focuses `control`, presses Tab and waits for `expected` (a keyHolder text) to hold the keys. */
async function tabFrom(page, control, expected) {
  await control.focus();
  await page.keyboard.press("Tab");
  await eventually(`${expected} to hold the keys after one Tab`, () => keyHolder(page), expected);
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  acceptDialogs: true,

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "each row's delete button is the Tab stop after the row's control, shows while the row has the focus, and Enter deletes",
      async ({ serve, page }) => {
        await task(serve, "Water the roses");
        await task(serve, "Sort the seeds");
        const folder = await invokeBackEnd(serve, "create_folder", { name: "Seed folder" });
        const empty = await invokeBackEnd(serve, "create_folder", { name: "Empty shelf" });
        const kept = await noteWith(serve, "Kept in a folder", "Some text.", folder.id);

        const cases = [
          {
            what: "a task on the task screen",
            path: "/tasks",
            from: (p) => p.getByRole("button", { name: 'Mark "Water the roses" as done' }),
            stop: 'button Delete "Water the roses"',
            gone: async () => (await storedTask(serve, "Water the roses")) === undefined,
          },
          {
            what: "a card on the kanban board",
            path: "/kanban",
            from: (p) => p.getByRole("combobox", { name: 'Column of "Sort the seeds"' }),
            stop: 'button Delete "Sort the seeds"',
            gone: async () => (await storedTask(serve, "Sort the seeds")) === undefined,
          },
          {
            what: "a note inside a sidebar folder",
            path: "/dashboard",
            open: async (p) => {
              const row = sidebarOf(p).getByRole("button", { name: /^Seed folder/ });
              await row.focus();
              await p.keyboard.press("Enter");
            },
            from: (p) => sidebarOf(p).getByRole("button", { name: "Kept in a folder", exact: true }),
            stop: "button Move to the trash",
            gone: async () => (await invokeBackEnd(serve, "list_trashed_documents")).some((doc) => doc.id === kept),
          },
          {
            what: "a sidebar folder",
            path: "/dashboard",
            from: (p) => sidebarOf(p).getByRole("button", { name: /^Empty shelf/ }),
            stop: "button Delete folder",
            gone: async () => !(await invokeBackEnd(serve, "list_folders")).some((entry) => entry.id === empty.id),
          },
        ];
        for (const { what, path, open, from, stop, gone } of cases) {
          await page.goto(`${serve.origin}${path}`);
          await open?.(page);
          await tabFrom(page, await visible(from(page)), stop);
          await page.keyboard.press("Enter");
          await eventually(`${what} deleted by Enter on its delete button`, gone, true);
        }
      },
    ],
    [
      "a task added, and the task form closed, leave the keys on the new task and on New Task",
      async ({ page, serve }) => {
        await page.goto(`${serve.origin}/tasks`);
        const newTask = await visible(page.getByRole("button", { name: "New Task" }));
        await newTask.focus();
        await page.keyboard.press("Enter");
        await eventually("the title field holding the keys", () => keyHolder(page), "input Task title");
        await page.keyboard.type("Prune the hedge");
        await page.keyboard.press("Enter");
        await eventually(
          "the new task's first control holding the keys",
          () => keyHolder(page),
          'button Mark "Prune the hedge" as done',
        );

        await newTask.focus();
        await page.keyboard.press("Enter");
        await eventually("the title field holding the keys", () => keyHolder(page), "input Task title");
        await page.keyboard.press("Escape");
        await eventually("New Task holding the keys once the form closed", () => keyHolder(page), "button New Task");
        await newTask.focus();
        await page.keyboard.press("Enter");
        await (await visible(page.getByRole("button", { name: "Cancel" }))).focus();
        await page.keyboard.press("Enter");
        await eventually("New Task holding the keys after Cancel", () => keyHolder(page), "button New Task");
      },
    ],
    [
      "a card moved by its column list keeps the keys in that list in its new column",
      async ({ page, serve }) => {
        await task(serve, "Label the jars");
        await page.goto(`${serve.origin}/kanban`);
        const column = (name) => page.getByRole("region", { name, exact: true });
        const list = () => page.getByRole("combobox", { name: 'Column of "Label the jars"' });
        await (await visible(column("To Do").getByRole("combobox", { name: 'Column of "Label the jars"' }))).focus();
        await page.keyboard.press("ArrowDown");
        await visible(column("In Progress").getByRole("listitem", { name: "Label the jars" }));
        await eventually(
          "the moved card's column list holding the keys",
          () => keyHolder(page),
          'select Column of "Label the jars"',
        );
        // The keys are where they were: the next arrow moves the card on.
        await page.keyboard.press("ArrowDown");
        await visible(column("Done").getByRole("listitem", { name: "Label the jars" }));
        await eventually(
          "the card done in storage",
          async () => (await storedTask(serve, "Label the jars")).completed,
          true,
        );
        assert.equal(await list().count(), 1);
      },
    ],
    [
      "a task ticked or deleted leaves the keys on it where it now stands, or on the row after it",
      async ({ page, serve }) => {
        for (const title of ["Rake the leaves", "Oil the hinges", "Mend the fence"]) await task(serve, title);
        await page.goto(`${serve.origin}/kanban`);
        const done = page.getByRole("region", { name: "Done", exact: true });
        await (await visible(page.getByRole("button", { name: 'Mark "Rake the leaves" as done' }))).focus();
        await page.keyboard.press("Enter");
        await visible(done.getByRole("listitem", { name: "Rake the leaves" }));
        await eventually(
          "the ticked card's button, in Done, holding the keys",
          () => keyHolder(page),
          'button Mark "Rake the leaves" as not done',
        );

        await page.goto(`${serve.origin}/tasks`);
        await (await visible(page.getByRole("button", { name: /^Active/ }))).click();
        const rows = page.getByRole("list", { name: "Tasks" }).getByRole("listitem");
        const names = async () => rows.evaluateAll((items) => items.map((item) => item.getAttribute("aria-label")));
        // The Active list, not the whole one still shown before the filter's answer: no ticked task in it.
        await eventually(
          "the open tasks listed without the ticked one",
          async () => {
            const listed = await names();
            return listed.includes("Oil the hinges") && !listed.includes("Rake the leaves");
          },
          true,
        );
        const before = await names();
        const after = (title) => before[before.indexOf(title) + 1];
        await page.getByRole("button", { name: 'Mark "Oil the hinges" as done' }).focus();
        await page.keyboard.press("Enter");
        await eventually(
          "the next row's button holding the keys once the ticked task left the Active list",
          () => keyHolder(page),
          `button Mark "${after("Oil the hinges")}" as done`,
        );
        const left = await names();
        const next = left[left.indexOf("Mend the fence") + 1] ?? left[left.indexOf("Mend the fence") - 1];
        await page.getByRole("button", { name: 'Mark "Mend the fence" as done' }).focus();
        await page.keyboard.press("Tab");
        await page.keyboard.press("Enter");
        await eventually(
          "the next row's button holding the keys once the task was deleted",
          () => keyHolder(page),
          `button Mark "${next}" as done`,
        );
        assert.equal(await storedTask(serve, "Mend the fence"), undefined);
      },
    ],
    [
      "a note restored from the trash leaves the keys on the next row's Restore, and the last one on the heading",
      async ({ page, serve }) => {
        const ids = [];
        for (const title of ["First trashed", "Second trashed", "Third trashed"]) {
          const id = await noteWith(serve, title, "Text.");
          await invokeBackEnd(serve, "trash_document", { id });
          ids.push(id);
        }
        await page.goto(`${serve.origin}/trash`);
        const rows = page.getByRole("list", { name: "Notes in the trash" }).getByRole("listitem");
        await eventually(
          "the three notes listed",
          () => rows.count(),
          (count) => count >= 3,
        );
        const left = await rows.locator("p.font-medium").allTextContents();
        const restore = (title) => page.getByRole("button", { name: `Restore ${title}`, exact: true });
        // A refused restore keeps the row, and its Restore takes the keys back.
        let refused = 0;
        await page.route("**/ipc/restore_document", (route) => {
          refused += 1;
          return route.fulfill({
            contentType: "application/json",
            body: JSON.stringify({ err: "Failed to restore: busy" }),
          });
        });
        await restore(left[1]).focus();
        await page.keyboard.press("Enter");
        await eventually(
          "the refused row's Restore holding the keys again",
          () => keyHolder(page),
          `button Restore ${left[1]}`,
        );
        assert.equal(refused, 1, "the restore was refused once");
        await page.unroute("**/ipc/restore_document");
        assert.equal(await rows.count(), left.length, "no row gone after the refusal");

        // The second row first, then each row that took the keys, until none is left.
        let at = 1;
        await restore(left[at]).focus();
        while (left.length > 0) {
          await page.keyboard.press("Enter");
          left.splice(at, 1);
          if (at === left.length) at -= 1;
          await eventually(
            left.length > 0
              ? "the next row's Restore (the one before for the last row)"
              : "the heading, the trash empty",
            () => keyHolder(page),
            left.length > 0 ? `button Restore ${left[at]}` : "h1 Trash",
          );
        }
        const trashed = await invokeBackEnd(serve, "list_trashed_documents");
        assert.deepEqual(
          trashed.filter((doc) => ids.includes(doc.id)),
          [],
          "every note restored",
        );
      },
    ],
    [
      "a wiki link in a note is a Tab stop after its block's text, and Enter opens its note",
      async ({ page, serve }) => {
        const target = await noteWith(serve, "Target page", "Where the link leads.");
        const source = await noteWith(serve, "Source page", "See [[Target page]] and [[Nowhere yet]] too.");
        await page.goto(`${serve.origin}/documents/${source}`);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        // The blocks come after the title: the walk starts once the link is drawn.
        await visible(page.getByRole("link", { name: "[[Target page]]", exact: true }));
        await title.focus();
        const seen = [];
        for (let press = 0; press < 12 && !seen.at(-1)?.startsWith("link"); press += 1) {
          await page.keyboard.press("Tab");
          seen.push(await keyHolder(page));
        }
        assert.equal(seen.at(-1), "link [[Target page]]", `the Tab stops: ${seen.join(" | ")}`);
        await page.keyboard.press("Tab");
        await eventually("the second link the next stop", () => keyHolder(page), "link [[Nowhere yet]]");
        await page.keyboard.press("Shift+Tab");
        await eventually("back on the first link", () => keyHolder(page), "link [[Target page]]");
        await page.keyboard.press("Enter");
        await eventually("the linked note open", () => shownNoteId(page), target);
      },
    ],
  ],
});
