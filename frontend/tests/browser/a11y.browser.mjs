// Every screen by keyboard and to a screen reader, over a vault with content:
// axe-core finds no critical or serious violation on any route or dialog; each
// dialog and panel takes the focus, keeps Tab inside, closes on Escape and
// gives the focus back; the palette keeps its chosen row in view; and what
// once needed a pointer (reordering blocks, moving a kanban card, opening a
// note from the graph, the "/" menu's entries) is done from the keyboard.
import assert from "node:assert/strict";
import { axeFindings } from "./axe.mjs";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-41";
const PASSWORD = "Keys-And-Voices-2026";
const BOOK = {
  name: "Quiet_Hills.txt",
  mimeType: "text/plain",
  buffer: Buffer.from("QUIET HILLS\n\nThe road went over the quiet hills.\n\nThe evening came down slowly."),
};
const BOOK_TITLE = "Quiet Hills";

const blockTexts = (page) => page.locator("[data-block-input]").allTextContents();
const storedTexts = async (serve, id) =>
  (await invokeBackEnd(serve, "get_document_blocks", { documentId: id })).map((block) => block.content);
const focusInside = (locator) => locator.evaluate((element) => element.contains(document.activeElement));
const hasFocus = (locator) => locator.evaluate((element) => element === document.activeElement);

async function note(serve, title, blocks) {
  const made = await invokeBackEnd(serve, "create_document", { title, templateId: "blank" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: made.id });
  for (const [at, [blockType, content, props]] of blocks.entries()) {
    if (at === 0 && first)
      await invokeBackEnd(serve, "update_block", { id: first.id, blockType, content, props: props ?? {} });
    else
      await invokeBackEnd(serve, "create_block", {
        documentId: made.id,
        blockType,
        content,
        position: at,
        parentId: null,
      });
    if (props && at > 0) {
      const stored = (await invokeBackEnd(serve, "get_document_blocks", { documentId: made.id }))[at];
      await invokeBackEnd(serve, "update_block", { id: stored.id, content, props });
    }
  }
  return made;
}

/** Opens a screen and waits until its heading (or, on the drawing screens, its picture) is drawn in the main area. */
async function openScreen(page, origin, path) {
  await page.goto(`${origin}${path}`);
  await visible(page.getByRole("main").locator("h1, h2, canvas, [role='img']"));
}

async function openReader(page, origin) {
  await openScreen(page, origin, "/reading");
  await (await visible(page.getByRole("button", { name: `Open ${BOOK_TITLE}`, exact: true }))).click();
  await visible(page.getByRole("dialog", { name: BOOK_TITLE }));
}

// The dialogs and panels, each with the screen it opens from, the button that opens it and its name.
const dialogs = ({ origin, garden }) => [
  { name: "Command palette", at: "/dashboard", press: "Control+k" },
  { name: "Quick capture", at: "/dashboard", press: "Control+Shift+N" },
  { name: "Add to Library", at: "/reading", opener: { role: "button", name: "Add Book" } },
  { name: "New profile", at: "/profiles", opener: { role: "button", name: "New profile" } },
  // Dialogs below 1280 px; from 1280 px they lie beside the note without holding the keyboard (notefocus.browser.mjs).
  { name: "History", at: `/documents/${garden}`, width: 1100, opener: { role: "button", name: "Version history" } },
  { name: "Footnotes", at: `/documents/${garden}`, width: 1100, opener: { role: "button", name: "Footnotes" } },
  { name: "Sidebar", at: "/dashboard", width: 700, opener: { role: "button", name: "Open menu" } },
  { name: BOOK_TITLE, at: "/reading", opener: { role: "button", name: `Open ${BOOK_TITLE}` } },
  ...["Contents", "Search this book", "Reading settings", "Read aloud", "Bookmarks"].map((name) => ({
    name,
    open: (page) => openReader(page, origin),
    opener: { role: "button", name },
  })),
];

async function prepare(page, origin, dialog) {
  await page.setViewportSize({ width: dialog.width ?? 1280, height: 800 });
  if (dialog.open) await dialog.open(page);
  else await openScreen(page, origin, dialog.at);
  return dialog.opener ? visible(page.getByRole(dialog.opener.role, { name: dialog.opener.name, exact: true })) : null;
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1280, height: 800 },
  prepare({ page }) {
    page.on("dialog", (dialog) => void dialog.dismiss());
  },

  tests: [
    [
      "the administrator signs in to a vault with notes, tasks, a daily note and a book",
      async (context) => {
        const { serve, page } = context;
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await note(serve, "Seed list", [["text", "Tomatoes and beans"]]);
        const garden = await note(serve, "Garden plans", [
          ["heading1", "Spring beds"],
          ["text", "Sow after the frost, see [[Seed list]].[^1]"],
          ["task", "Buy compost", { completed: true }],
          ["task", "Turn the soil"],
          ["bulletList", "Raised bed by the wall"],
          ["text", "[^1]: Usually the middle of April."],
        ]);
        for (let n = 1; n <= 24; n += 1)
          await note(serve, `Field note ${String(n).padStart(2, "0")}`, [["text", `Observation ${n}`]]);
        const today = new Date().toISOString().slice(0, 10);
        await invokeBackEnd(serve, "create_task", {
          title: "Water the ferns",
          dueDate: today,
          priority: 2,
          tags: ["garden"],
        });
        const done = await invokeBackEnd(serve, "create_task", {
          title: "Order seeds",
          dueDate: today,
          priority: 0,
          tags: [],
        });
        await invokeBackEnd(serve, "update_task", { id: done.id, completed: true });
        await invokeBackEnd(serve, "create_task", { title: "Plan the sowing", priority: 0, tags: [] });
        await openScreen(page, serve.origin, "/daily");
        await page.getByRole("button", { name: "Create Entry" }).click();
        await page.waitForURL(/\/documents\/[^/]+$/);
        await openScreen(page, serve.origin, "/reading");
        await page.getByRole("button", { name: "Add Book" }).first().click();
        await page.getByLabel("Book files").setInputFiles([BOOK]);
        await visible(page.getByRole("button", { name: `Open ${BOOK_TITLE}`, exact: true }));
        // The dialog closes itself after an import; should it stay, its Close button ends it.
        const adding = page.getByRole("dialog", { name: "Add to Library" });
        if ((await adding.count()) > 0)
          await adding
            .getByRole("button", { name: "Close" })
            .click()
            .catch(() => undefined);
        await eventually("Add to Library closed", () => adding.count(), 0);
        Object.assign(context, { garden: garden.id });
      },
    ],
    [
      "axe-core finds no critical or serious violation on any route",
      async ({ serve, page, garden }) => {
        const routes = [
          "/dashboard",
          "/documents",
          `/documents/${garden}`,
          "/templates",
          "/graph",
          "/tasks",
          "/daily",
          "/collections",
          "/family-tree",
          "/reading",
          "/search",
          "/ask",
          "/book-creator",
          "/whiteboard",
          "/calendar",
          "/kanban",
          "/timeline",
          "/agents",
          "/discord",
          "/tags",
          "/trash",
          "/library",
          "/vault-health",
          "/profiles",
        ];
        const found = [];
        for (const route of routes) {
          await openScreen(page, serve.origin, route);
          for (const line of await axeFindings(page)) found.push(`${route}: ${line}`);
        }
        assert.deepEqual(found, []);
      },
    ],
    [
      "axe-core finds no critical or serious violation in any dialog, panel or menu",
      async ({ serve, page, garden }) => {
        const found = [];
        for (const dialog of dialogs({ origin: serve.origin, garden })) {
          const opener = await prepare(page, serve.origin, dialog);
          if (dialog.press) await page.keyboard.press(dialog.press);
          else await opener.click();
          await visible(page.getByRole("dialog", { name: dialog.name, exact: true }));
          for (const line of await axeFindings(page)) found.push(`${dialog.name}: ${line}`);
        }
        // The "/" menu under a block, and the reader in its light theme with a panel open.
        await page.setViewportSize({ width: 1280, height: 800 });
        await openScreen(page, serve.origin, `/documents/${garden}`);
        await page.locator("[data-block-input]").last().click();
        await page.keyboard.press("End");
        await page.keyboard.press("Enter");
        await page.keyboard.type("/");
        await visible(page.getByRole("listbox", { name: "Blocks" }));
        for (const line of await axeFindings(page)) found.push(`"/" menu: ${line}`);
        await page.keyboard.press("Escape");
        assert.deepEqual(found, []);
      },
    ],
    [
      "each dialog and panel takes the focus, keeps Tab inside, closes on Escape and gives the focus back",
      async ({ serve, page, garden }) => {
        for (const dialog of dialogs({ origin: serve.origin, garden })) {
          const opener = await prepare(page, serve.origin, dialog);
          if (opener) {
            await opener.focus();
            await page.keyboard.press("Enter");
          } else {
            await page.keyboard.press(dialog.press);
          }
          const shown = await visible(page.getByRole("dialog", { name: dialog.name, exact: true }));
          await eventually(`the focus inside "${dialog.name}" once it opened`, () => focusInside(shown), true);
          for (let press = 1; press <= 20; press += 1) {
            await page.keyboard.press(press % 5 === 0 ? "Shift+Tab" : "Tab");
            await eventually(
              `the focus inside "${dialog.name}" after Tab press ${press}`,
              () => focusInside(shown),
              true,
            );
          }
          await page.keyboard.press("Escape");
          await eventually(
            `"${dialog.name}" closed by Escape`,
            () => page.getByRole("dialog", { name: dialog.name, exact: true }).count(),
            0,
          );
          if (opener)
            await eventually(`the focus back on the button that opened "${dialog.name}"`, () => hasFocus(opener), true);
        }
        await page.setViewportSize({ width: 1280, height: 800 });
      },
    ],
    [
      "the first Tab stop skips to the content",
      async ({ serve, page }) => {
        await openScreen(page, serve.origin, "/tasks");
        await page.keyboard.press("Tab");
        const skip = page.getByRole("link", { name: "Skip to content" });
        await eventually("the skip link focused first", () => hasFocus(skip), true);
        await page.keyboard.press("Enter");
        await eventually("the main area focused", () => page.evaluate(() => document.activeElement?.id), "content");
        await page.keyboard.press("Tab");
        await eventually(
          "the next stop inside the main area",
          () => page.evaluate(() => document.activeElement?.closest("main") !== null),
          true,
        );
      },
    ],
    [
      "after 20 ArrowDown presses the palette's chosen row is in view and named to a screen reader",
      async ({ page, serve }) => {
        await openScreen(page, serve.origin, "/dashboard");
        await page.keyboard.press("Control+k");
        const field = await visible(page.getByRole("combobox", { name: "Search documents and commands" }));
        await eventually("the palette's field focused", () => hasFocus(field), true);
        for (let press = 0; press < 20; press += 1) await page.keyboard.press("ArrowDown");
        const chosen = page
          .getByRole("dialog", { name: "Command palette" })
          .locator('[role="option"][aria-selected="true"]');
        await eventually(
          "the 21st row chosen",
          () => chosen.evaluate((row) => [...document.querySelectorAll('[role="option"]')].indexOf(row)),
          20,
        );
        const list = page.getByRole("listbox", { name: "Results" });
        assert.equal(await field.getAttribute("aria-controls"), await list.getAttribute("id"));
        await eventually(
          "the field naming the chosen row",
          async () => (await field.getAttribute("aria-activedescendant")) === (await chosen.getAttribute("id")),
          true,
        );
        await eventually(
          "the chosen row inside the list's visible part",
          () =>
            chosen.evaluate((row) => {
              const box = row.getBoundingClientRect();
              const frame = row.closest('[role="listbox"]').getBoundingClientRect();
              return box.top >= frame.top && box.bottom <= frame.bottom;
            }),
          true,
        );
        await page.keyboard.press("Escape");
      },
    ],
    [
      "Alt+Shift+ArrowUp and ArrowDown move a block, and the order is stored",
      async ({ page, serve }) => {
        const made = await note(serve, "Order of things", [
          ["text", "One"],
          ["text", "Two"],
          ["text", "Three"],
        ]);
        await page.goto(`${serve.origin}/documents/${made.id}`);
        await eventually("the three blocks", () => blockTexts(page), ["One", "Two", "Three"]);
        await page.locator("[data-block-input]", { hasText: "Two" }).click();
        await page.keyboard.press("Alt+Shift+ArrowUp");
        await eventually("Two moved up on screen", () => blockTexts(page), ["Two", "One", "Three"]);
        await eventually("Two moved up in storage", () => storedTexts(serve, made.id), ["Two", "One", "Three"]);
        await page.keyboard.press("Alt+Shift+ArrowDown");
        await page.keyboard.press("Alt+Shift+ArrowDown");
        await eventually("Two moved to the end on screen", () => blockTexts(page), ["One", "Three", "Two"]);
        await eventually(
          "the focus still in the moved block",
          () => page.evaluate(() => document.activeElement?.textContent),
          "Two",
        );
        await eventually("the order stored", () => storedTexts(serve, made.id), ["One", "Three", "Two"]);
        await page.reload();
        await eventually("the order after a reload", () => blockTexts(page), ["One", "Three", "Two"]);
      },
    ],
    [
      "Tab from a block's text reaches its row's buttons, each shown with its icon, and Shift+Tab comes back",
      async ({ page, serve }) => {
        const made = await note(serve, "Row buttons", [
          ["text", "One"],
          ["text", "Two"],
        ]);
        await page.goto(`${serve.origin}/documents/${made.id}`);
        await eventually("the two blocks", () => blockTexts(page), ["One", "Two"]);
        // The focused element: its name, whether it is in the row of "Two", and whether it and its icon are drawn.
        const focused = () =>
          page.evaluate(() => {
            const element = document.activeElement;
            const row = element?.closest('[id^="block-"]');
            const icon = element?.querySelector("svg")?.getBoundingClientRect();
            return {
              name: element?.getAttribute("aria-label"),
              inRowOfTwo: row?.querySelector("[data-block-input]")?.textContent === "Two",
              shown: element?.checkVisibility({ visibilityProperty: true }) === true && (icon?.width ?? 0) > 0,
            };
          });
        await page.locator("[data-block-input]", { hasText: "Two" }).click();
        for (const name of ["Add block below", "Create nested page", "Copy to another document"]) {
          await page.keyboard.press("Tab");
          await eventually(`the focus on "${name}" of the row, shown with its icon`, focused, {
            name,
            inRowOfTwo: true,
            shown: true,
          });
        }
        await page.keyboard.press("Shift+Tab");
        await page.keyboard.press("Shift+Tab");
        await page.keyboard.press("Shift+Tab");
        await eventually(
          "the focus back in the text of Two",
          () => page.evaluate(() => document.activeElement?.textContent),
          "Two",
        );
      },
    ],
    [
      'the "/" menu moves with the arrows and Enter applies the chosen entry, the first when none was chosen',
      async ({ page, serve }) => {
        const made = await note(serve, "Menu by keys", [
          ["text", ""],
          ["text", ""],
        ]);
        await page.goto(`${serve.origin}/documents/${made.id}`);
        const storedTypes = async () =>
          (await invokeBackEnd(serve, "get_document_blocks", { documentId: made.id })).map((block) => block.block_type);
        // An entry's type, read from its picture's address.
        const typeOf = (row) =>
          row
            .locator("img")
            .first()
            .getAttribute("src")
            .then((src) => /block-([A-Za-z0-9]+)/.exec(src)[1]);
        const menu = page.getByRole("listbox", { name: "Blocks" });
        const chosenRow = menu.locator('[role="option"][aria-selected="true"]');

        const first = page.locator("[data-block-input]").first();
        await first.click();
        await page.keyboard.type("/");
        await visible(menu);
        const rows = menu.getByRole("option");
        const [firstType, secondType] = [await typeOf(rows.nth(0)), await typeOf(rows.nth(1))];
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("ArrowDown");
        await eventually("the second entry chosen with the menu still open", () => typeOf(chosenRow), secondType);
        await eventually("the caret still in the first block", () => focusInside(first), true);
        await page.keyboard.press("ArrowUp");
        await eventually("the first entry chosen again", () => typeOf(chosenRow), firstType);
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Enter");
        await eventually("the menu closed", () => menu.count(), 0);
        await eventually(
          "the second entry applied to the first block",
          async () => (await storedTypes())[0],
          secondType,
        );

        await page.locator("[data-block-input]").nth(1).click();
        await page.keyboard.type("/");
        await visible(menu);
        await page.keyboard.press("Enter");
        await eventually("the menu closed", () => menu.count(), 0);
        await eventually(
          "the first entry applied to the second block",
          async () => (await storedTypes())[1],
          firstType,
        );
      },
    ],
    [
      "a kanban card's column is chosen from the keyboard and stored",
      async ({ page, serve }) => {
        await openScreen(page, serve.origin, "/kanban");
        const column = (title) => page.getByRole("region", { name: title });
        await visible(column("To Do").getByRole("listitem", { name: "Plan the sowing" }));
        const choice = page.getByRole("combobox", { name: 'Column of "Plan the sowing"' });
        await choice.focus();
        await page.keyboard.press("ArrowDown");
        await visible(column("In Progress").getByRole("listitem", { name: "Plan the sowing" }));
        const stored = async () =>
          (await invokeBackEnd(serve, "list_tasks", {})).find((task) => task.title === "Plan the sowing");
        await eventually("the task in progress in storage", async () => (await stored()).priority >= 1, true);
        await page.getByRole("combobox", { name: 'Column of "Plan the sowing"' }).focus();
        await page.keyboard.press("ArrowUp");
        await visible(column("To Do").getByRole("listitem", { name: "Plan the sowing" }));
        await eventually("the task to do again in storage", async () => (await stored()).priority, 0);
      },
    ],
    [
      "a note is opened from the graph by keyboard",
      async ({ page, serve }) => {
        await openScreen(page, serve.origin, "/graph");
        const list = await visible(page.getByRole("listbox", { name: "Notes in the graph" }));
        for (let press = 0; press < 80 && !(await hasFocus(list)); press += 1) await page.keyboard.press("Tab");
        await eventually("the graph's note list reached by Tab", () => hasFocus(list), true);
        const chosen = () => list.locator('[aria-selected="true"]').textContent();
        for (let press = 0; press < 80 && (await chosen().catch(() => "")) !== "Seed list"; press += 1)
          await page.keyboard.press("ArrowDown");
        await eventually("Seed list chosen", chosen, "Seed list");
        const seed = (await invokeBackEnd(serve, "list_documents", {})).find((doc) => doc.title === "Seed list");
        await page.keyboard.press("Enter");
        await eventually("the note's page open", () => new URL(page.url()).pathname, `/documents/${seed.id}`);
      },
    ],
  ],
});
