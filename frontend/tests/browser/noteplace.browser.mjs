// The note page keeps its place and acts on the note shown: after a duplicate,
// a split or a merge opens another note, nothing of the note being left can
// still be acted on (a click or Ctrl+S that comes the moment the address
// changes reaches no header of it), and the header's Export, Ctrl+S and trash
// act on the note that opened. At 1400 px the side panels lie beside the
// note, over none of its controls. In a window of 900 px: the side panels'
// backdrops are named for closing, the in-note search bar leaves the header
// uncovered, a table's top bar holds one line, and the New profile dialog
// hides the list behind it.
import { readFile } from "node:fs/promises";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { firstSignIn, noteWithBlocks, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Keeps-Its-Place-2026";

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

/**
 * What holds the focus: a block as "block:" and its text, a backlink as
 * "backlink:" and its note's id, anything else by its accessible name or text.
 */
const focusedThing = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "the page's body";
    const block = active.closest("[data-block-input]");
    if (block) return `block:${block.textContent}`;
    if (active.hasAttribute("data-backlink")) return `backlink:${active.getAttribute("data-backlink")}`;
    return active.getAttribute("aria-label") ?? active.textContent.trim();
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
        await noteWithBlocks(serve, "Merge target", [["text", "Target words"]]);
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
        const left = await noteWithBlocks(serve, "Harbour plan", [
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
        const original = await noteWithBlocks(serve, "Tide log", [["text", "High water at six"]]);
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
    [
      "below 1280 px the History and Footnotes backdrops are buttons named for closing, and a click on one closes its panel",
      async ({ serve, page }) => {
        const id = await noteWithBlocks(serve, "Backdrops", [
          ["text", "Words[^1]"],
          ["text", "[^1]: a footnote"],
        ]);
        await page.goto(`${serve.origin}/documents/${id}`);
        await eventually("the note shown", () => shownTitle(page), "Backdrops");
        for (const [opener, title, closeName] of [
          ["Version history", "History", "Close history"],
          ["Footnotes", "Footnotes", "Close footnotes"],
        ]) {
          await page.getByRole("button", { name: opener, exact: true }).click();
          const dialog = await visible(page.getByRole("dialog", { name: title }));
          // The close button inside the panel, and the backdrop around it: two buttons of that name.
          await eventually(
            `two buttons named "${closeName}"`,
            () => page.getByRole("button", { name: closeName, exact: true }).count(),
            2,
          );
          const backdrop = page.locator(`button[aria-label="${closeName}"]:not([role="dialog"] *)`);
          await backdrop.click({ position: { x: 40, y: 300 } });
          await eventually(`the ${title} panel closed by its backdrop`, () => dialog.count(), 0);
          await eventually(
            `the focus back on "${opener}"`,
            () => page.evaluate(() => document.activeElement?.getAttribute("aria-label")),
            opener,
          );
        }
      },
    ],
    [
      "once the note is scrolled, the in-note search bar stands below the header: Back, favourite, folder and Saved stay uncovered",
      async ({ serve, page }) => {
        const blocks = Array.from({ length: 60 }, (_, i) => ["text", `Line ${i} of a note that scrolls.`]);
        const id = await noteWithBlocks(serve, "Scrolled search", blocks);
        await page.goto(`${serve.origin}/documents/${id}`);
        const title = await visible(page.getByRole("textbox", { name: "Title" }));
        await title.click();
        await page.keyboard.press("End");
        await page.keyboard.type("!", { delay: 20 });
        await visible(page.getByText(/^Saved /));
        await page
          .locator("main .overflow-auto")
          .first()
          .evaluate((scroller) => scroller.scrollTo({ top: 1200 }));
        await page.keyboard.press("Control+f");
        await visible(page.getByRole("textbox", { name: "Search in document" }));
        const uncovered = () =>
          page.evaluate(() => {
            const header = document.querySelector("main header");
            const controls = [
              header.querySelector('button[aria-label="Back"]'),
              header.querySelector('button[aria-pressed][aria-label$="favourites"]'),
              header.querySelector('select[aria-label="Move this note to a folder"]'),
              [...header.querySelectorAll("span")].find((span) => span.textContent.startsWith("Saved ")),
            ];
            return controls.map((control) => {
              if (!control) return "missing";
              const box = control.getBoundingClientRect();
              const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
              return control.contains(hit) ? "uncovered" : `covered by ${hit?.outerHTML.slice(0, 60)}`;
            });
          });
        await eventually("the header's controls uncovered by the search bar", uncovered, [
          "uncovered",
          "uncovered",
          "uncovered",
          "uncovered",
        ]);
        await page.keyboard.press("Escape");
      },
    ],
    [
      "at 900 px a table's top bar holds one line, and its add buttons still add",
      async ({ serve, page }) => {
        const id = await noteWithBlocks(serve, "A table", [["table", ""]]);
        await page.goto(`${serve.origin}/documents/${id}`);
        const table = await visible(page.locator("[data-table-block]"));
        const bar = table.locator("> div").first();
        const lines = () =>
          bar.evaluate((element) => {
            const parts = [...element.querySelectorAll("span, button")].filter((part) => part.offsetParent !== null);
            const tops = parts.map((part) => Math.round(part.getBoundingClientRect().top + part.offsetHeight / 2));
            const lineHeight = parseFloat(getComputedStyle(element).lineHeight);
            return {
              middlesAligned: Math.max(...tops) - Math.min(...tops) <= 2,
              oneLine: parts.every((part) => part.getClientRects().length === 1 && part.offsetHeight < 2 * lineHeight),
            };
          });
        await eventually("the bar on one line", lines, { middlesAligned: true, oneLine: true });
        await table.getByRole("button", { name: "Add a column" }).click();
        await table.getByRole("button", { name: "Add a row" }).click();
        await eventually("the table grown by a column and a row", () => bar.textContent(), /2 × 2/);
      },
    ],
    [
      "the New profile dialog's form is opaque: the list behind does not show through it",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/profiles`);
        await (await visible(page.getByRole("button", { name: "New profile" }).first())).click();
        const dialog = await visible(page.getByRole("dialog", { name: "New profile" }));
        // From the form's heading out to the dialog: some layer of it paints a colour of full opacity.
        await eventually(
          "an opaque layer under the form",
          () =>
            dialog.evaluate((element) => {
              const heading = element.querySelector("h3") ?? element;
              for (let at = heading; at && at !== element.parentElement; at = at.parentElement) {
                const colour = getComputedStyle(at).backgroundColor;
                const parts = colour.match(/[\d.]+/g)?.map(Number) ?? [];
                if (parts.length === 3 || (parts.length === 4 && parts[3] === 1)) return "opaque";
              }
              return "see-through";
            }),
          "opaque",
        );
        await page.keyboard.press("Escape");
      },
    ],
    [
      "at 1400 px the History and Footnotes panels lie beside the note: no control of the note or its header lies under them",
      async ({ serve, page }) => {
        await page.setViewportSize({ width: 1400, height: 900 });
        try {
          const id = await noteWithBlocks(serve, "Beside the note", [
            ["text", "First words"],
            ["text", "Second words[^1]"],
            ["text", "[^1]: a footnote"],
          ]);
          await page.goto(`${serve.origin}/documents/${id}`);
          await eventually("the note shown", () => shownTitle(page), "Beside the note");
          for (const [opener, title] of [
            ["Version history", "History"],
            ["Footnotes", "Footnotes"],
          ]) {
            await page.getByRole("button", { name: opener, exact: true }).click();
            const panel = await visible(page.getByRole("complementary", { name: title }));
            const row = page.locator('[id^="block-"]').nth(1);
            await row.hover();
            await visible(row.getByRole("button", { name: "Delete block" }));
            const underPanel = () =>
              panel.evaluate((aside) => {
                const box = aside.getBoundingClientRect();
                const controls = [...document.querySelectorAll("main button, main input, main select, main textarea")];
                return controls
                  .filter((control) => !aside.contains(control) && control.offsetParent !== null)
                  .filter((control) => getComputedStyle(control).visibility === "visible")
                  .filter((control) => {
                    const own = control.getBoundingClientRect();
                    return own.width > 0 && own.right > box.left && own.left < box.right;
                  })
                  .map((control) => control.getAttribute("aria-label") ?? control.textContent.trim());
              });
            await eventually(`no control of the note under the ${title} panel`, underPanel, []);
            for (const name of ["Copy to another document", /^Split here/, "Delete block"]) {
              const button = row.getByRole("button", { name });
              const reached = await button.evaluate((element) => {
                const own = element.getBoundingClientRect();
                return element.contains(document.elementFromPoint(own.left + own.width / 2, own.top + own.height / 2));
              });
              if (!reached) throw new Error(`the block's ${name} button is covered with the ${title} panel open`);
            }
            await panel.getByRole("button", { name: `Close ${title.toLowerCase()}` }).click();
            await eventually(`the ${title} panel closed`, () => panel.count(), 0);
          }
        } finally {
          await page.setViewportSize({ width: 900, height: 800 });
        }
      },
    ],
    ...[
      [
        "Escape in the in-note search gives the focus back to the block it was opened from",
        async (page) => {
          await page.locator("[data-block-input]").nth(1).click();
          await page.keyboard.press("Control+f");
          await visible(page.getByRole("textbox", { name: "Search in document" }));
          await page.keyboard.type("words", { delay: 20 });
          await page.keyboard.press("Escape");
        },
        "block:Beta words",
      ],
      [
        "Escape in the merge picker gives the focus back to the merge button",
        async (page) => {
          await page.getByRole("button", { name: "Merge this note into another" }).click();
          await visible(page.getByRole("textbox", { name: "Find the note to merge into" }));
          await page.keyboard.type("Mer", { delay: 20 });
          await page.keyboard.press("Escape");
        },
        "Merge this note into another",
      ],
      [
        "Escape in the alias field gives the focus back to the Alias button",
        async (page) => {
          await page.getByRole("button", { name: "Alias", exact: true }).click();
          await visible(page.getByRole("textbox", { name: "New alias" }));
          await page.keyboard.type("Harbour", { delay: 20 });
          await page.keyboard.press("Escape");
        },
        "Alias",
      ],
      [
        "Enter in the alias field adds the alias and gives the focus back to the Alias button",
        async (page) => {
          await page.getByRole("button", { name: "Alias", exact: true }).click();
          await visible(page.getByRole("textbox", { name: "New alias" }));
          await page.keyboard.type("Quay", { delay: 20 });
          await page.keyboard.press("Enter");
          await visible(page.getByRole("button", { name: "Remove alias Quay" }));
        },
        "Alias",
      ],
      [
        "Escape in the property editor gives the focus back to the Property button",
        async (page) => {
          await page.getByRole("button", { name: "Property", exact: true }).click();
          await page.keyboard.type("mood", { delay: 20 });
          await page.keyboard.press("Escape");
        },
        "Property",
      ],
      [
        "Cancel in the property editor gives the focus back to the Property button",
        async (page) => {
          await page.getByRole("button", { name: "Property", exact: true }).click();
          await page.keyboard.type("mood", { delay: 20 });
          await page.getByRole("button", { name: "Cancel", exact: true }).click();
        },
        "Property",
      ],
      [
        "a property saved with Enter gives the focus back to Property, and Escape in its edit to the chip's edit button",
        async (page) => {
          await page.getByRole("button", { name: "Property", exact: true }).click();
          await page.keyboard.type("mood", { delay: 20 });
          await page.getByRole("textbox", { name: "Property value" }).click();
          await page.keyboard.type("calm", { delay: 20 });
          await page.keyboard.press("Enter");
          await eventually("the focus back on Property after the save", () => focusedThing(page), "Property");
          await page.getByRole("button", { name: "Edit mood" }).click();
          await visible(page.getByRole("textbox", { name: "Property value" }));
          await page.keyboard.press("Escape");
        },
        "Edit mood",
      ],
      [
        "Delete block gives the focus to the block that takes its place",
        async (page) => {
          const row = page.locator('[id^="block-"]').nth(0);
          await row.hover();
          await row.getByRole("button", { name: "Delete block" }).click();
          await eventually("the block deleted", () => page.locator("[data-block-input]").count(), 1);
        },
        "block:Beta words",
      ],
      [
        "Delete block on a note's only block gives the focus to Create first block",
        async (page) => {
          for (const left of [1, 0]) {
            const row = page.locator('[id^="block-"]').first();
            await row.hover();
            await row.getByRole("button", { name: "Delete block" }).click();
            await eventually(`${left} blocks left`, () => page.locator("[data-block-input]").count(), left);
          }
        },
        "Create first block",
      ],
      [
        "Export pressed with Enter keeps the focus on Export",
        async (page) => {
          await page.getByRole("button", { name: "Export to Markdown" }).focus();
          await page.keyboard.press("Enter");
          await eventually(
            "Export enabled again",
            () => page.getByRole("button", { name: "Export to Markdown" }).isEnabled(),
            true,
          );
        },
        "Export to Markdown",
      ],
    ].map(([name, act, expected]) => [
      name,
      async ({ serve, page }) => {
        const id = await noteWithBlocks(serve, "Focus keeper", [
          ["text", "Alpha words"],
          ["text", "Beta words"],
        ]);
        await page.goto(`${serve.origin}/documents/${id}`);
        await eventually("the note shown", () => shownTitle(page), "Focus keeper");
        await act(page);
        await eventually(`the focus on ${expected}`, () => focusedThing(page), expected);
      },
    ]),
    [
      "Link on an unlinked mention gives the focus to the next Link button, then to the backlink the last one became",
      async ({ serve, page }) => {
        const target = await noteWithBlocks(serve, "Lighthouse", [["text", "The light at the point"]]);
        const first = await noteWithBlocks(serve, "Walk one", [["text", "We walked to the Lighthouse at dawn"]]);
        const second = await noteWithBlocks(serve, "Walk two", [["text", "The Lighthouse again at dusk"]]);
        await page.goto(`${serve.origin}/documents/${target}`);
        const links = () => page.getByRole("button", { name: "Link", exact: true });
        await eventually("two unlinked mentions", () => links().count(), 2);
        await links().first().click();
        await eventually("one unlinked mention left", () => links().count(), 1);
        await eventually("the focus on the Link button now in its place", () => focusedThing(page), "Link");
        await page.keyboard.press("Enter");
        await eventually("no unlinked mention left", () => links().count(), 0);
        await eventually(
          "the focus on the backlink the last mention became",
          () => focusedThing(page),
          (thing) => [`backlink:${first}`, `backlink:${second}`].includes(thing),
        );
      },
    ],
  ],
});
