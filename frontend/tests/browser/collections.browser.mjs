// The collections screen against a real back-end: a collection made in its
// dialog, its items shown as a gallery, as cards and as a table, narrowed by
// the search and the filters, sorted by a column heading, and a named view
// saved, applied and kept in local storage.
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Collections-Installer-41";
const PASSWORD = "Collects-Everything-2026";
// A one-pixel PNG: a cover picture that needs no outside server.
const COVER =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

const counts = (page) => page.locator("[data-counts]").textContent();
const tableTitles = (page) => page.locator("[data-view=list] tbody tr[data-item] td:first-child").allTextContents();
const shownItems = (page, view) => page.locator(`[data-view=${view}] [data-item]`).count();

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare({ page }) {
    const dialogs = [];
    const answers = [];
    page.on("dialog", (dialog) => {
      dialogs.push(dialog.message());
      void (dialog.type() === "prompt" ? dialog.accept(answers.shift() ?? "") : dialog.accept());
    });
    return { dialogs, answers };
  },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a collection made in its dialog has the four fields, shown as the table's columns",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/collections`);
        await visible(page.getByText("No collections yet"));
        await page.getByRole("button", { name: "New Collection" }).click();
        const name = await visible(page.getByLabel("Collection Name"));
        await name.fill("   ");
        await name.press("Enter");
        await name.fill("Reading List");
        await name.press("Enter");
        const entry = page
          .getByRole("navigation", { name: "Collections" })
          .getByRole("button", { name: /^Reading List/ });
        await eventually("the new collection's entry", () => entry.textContent(), /Reading List4 fields/);
        await eventually(
          "one collection stored",
          async () => (await invokeBackEnd(serve, "list_collections")).map((collection) => collection.name),
          ["Reading List"],
        );
        await page.getByRole("button", { name: "Table View" }).click();
        await eventually("the table's headings", () => page.locator("[data-view=list] thead th").allTextContents(), [
          "Title",
          "Status",
          "Date",
          "Notes",
          "",
        ]);
        await visible(page.getByText("No items found"));
      },
    ],
    [
      "items show as a gallery with their cover, as cards and as a table",
      async ({ serve, page }) => {
        // One item through the screen's own dialog, the rest seeded.
        await page.getByRole("button", { name: "Add first item" }).click();
        const dialog = page.getByRole("dialog", { name: "Add Item" });
        await (await visible(dialog.getByLabel("Title"))).fill("Dune");
        await dialog.getByLabel("Status").fill("Done");
        await dialog.getByRole("button", { name: "Add Item" }).click();
        await eventually("the added item in the table", () => tableTitles(page), ["Dune"]);
        const [collection] = await invokeBackEnd(serve, "list_collections");
        await eventually(
          "only the typed fields stored",
          async () =>
            (await invokeBackEnd(serve, "get_collection_items", { collectionId: collection.id })).map((item) =>
              Object.entries(item.values).sort(),
            ),
          [
            [
              ["Status", "Done"],
              ["Title", "Dune"],
            ],
          ],
        );
        const seeded = [
          { Title: "Anathem", Status: "In progress", Notes: "long", Cover: COVER },
          { Title: "Cryptonomicon", Status: "Not started", Date: "2025-01-02" },
          { Title: "Blindsight", Status: "done", Notes: "-" },
        ];
        for (const values of seeded)
          await invokeBackEnd(serve, "create_collection_item", { collectionId: collection.id, values });
        await page.reload();
        await page.getByRole("button", { name: "Gallery View" }).click();
        await eventually("four gallery cards", () => shownItems(page, "gallery"), 4);
        await eventually(
          "the cover picture of Anathem",
          () => page.locator(`[data-view=gallery] img[src^="data:image/png"]`).count(),
          1,
        );
        await visible(page.locator("[data-view=gallery]").getByRole("button", { name: "Add Item" }));
        await page.screenshot({ path: join(shots, "collections-gallery.png") });
        await page.getByRole("button", { name: "Card View" }).click();
        await eventually("four cards", () => shownItems(page, "grid"), 4);
        await eventually(
          "a card's fields",
          () => page.locator("[data-view=grid] [data-item]").filter({ hasText: "Cryptonomicon" }).textContent(),
          /TitleCryptonomicon.*StatusNot started.*Date2025-01-02.*Notes-/,
        );
        await page.screenshot({ path: join(shots, "collections-cards.png") });
        await page.getByRole("button", { name: "Table View" }).click();
        await eventually("four table rows", () => tableTitles(page).then((titles) => titles.length), 4);
        await eventually("the header's counts", () => counts(page), "1 collection · 4 items");
        await page.screenshot({ path: join(shots, "collections-table.png") });
      },
    ],
    [
      "the search and the filters narrow the items",
      async ({ page }) => {
        const search = page.getByPlaceholder("Search items...");
        await search.fill("PROGRESS");
        await eventually("the search's one item", () => tableTitles(page), ["Anathem"]);
        await search.fill("");
        await page.getByRole("button", { name: "Filters" }).click();
        await page.getByRole("button", { name: "+ Add Filter" }).click();
        const filter = page.locator("[data-filter='0']");
        await eventually(
          "the filter names the first property",
          () => filter.locator("span").first().textContent(),
          "Title",
        );
        await page.getByLabel("Value of filter 1").fill("AN");
        await eventually("titles containing an", async () => (await tableTitles(page)).sort(), ["Anathem"]);
        await eventually("the badge", () => page.getByText(/^1 filter$/).count(), 1);
        await page.getByLabel("Operator of filter 1").selectOption("equals");
        await page.getByLabel("Value of filter 1").fill("dune");
        await eventually("equals ignores case", () => tableTitles(page), ["Dune"]);
        await page.getByLabel("Operator of filter 1").selectOption("empty");
        await eventually("is empty hides the value field", () => page.getByLabel("Value of filter 1").count(), 0);
        await eventually("no title is empty", () => page.getByText("No items found").count(), 1);
        await page.getByRole("button", { name: "Remove filter 1" }).click();
        await eventually("every item back", () => tableTitles(page).then((titles) => titles.length), 4);
      },
    ],
    [
      "a heading sorts ascending, descending, then back to the loaded order",
      async ({ page }) => {
        const loaded = await tableTitles(page);
        const heading = page.locator("[data-view=list] thead").getByRole("button", { name: "Title" });
        await heading.click();
        await eventually("ascending titles", () => tableTitles(page), [
          "Anathem",
          "Blindsight",
          "Cryptonomicon",
          "Dune",
        ]);
        await visible(page.getByLabel("ascending"));
        await heading.click();
        await eventually("descending titles", () => tableTitles(page), [
          "Dune",
          "Cryptonomicon",
          "Blindsight",
          "Anathem",
        ]);
        await heading.click();
        await eventually("the loaded order", () => tableTitles(page), loaded);
      },
    ],
    [
      "a saved view keeps the type, sort and filters, in local storage, and applies again",
      async ({ page, answers, dialogs }) => {
        await page.locator("[data-view=list] thead").getByRole("button", { name: "Status" }).click();
        await page.locator("[data-view=list] thead").getByRole("button", { name: "Status" }).click();
        await page.getByRole("button", { name: "+ Add Filter" }).click();
        await page.getByLabel("Value of filter 1").fill("i");
        await eventually("Status descending over titles with an i", () => tableTitles(page), [
          "Cryptonomicon",
          "Blindsight",
        ]);
        answers.push("Sorted by status");
        await page.getByRole("button", { name: "Save Current View" }).click();
        await eventually("the name prompt", async () => dialogs.at(-1), "Enter view name:");
        const stored = () => page.evaluate(() => JSON.parse(localStorage.getItem("collection_views") ?? "[]"));
        await eventually(
          "the view in local storage",
          async () =>
            (await stored()).map(({ name, type, sortBy, sortDirection, filters }) => ({
              name,
              type,
              sortBy,
              sortDirection,
              filters,
            })),
          [
            {
              name: "Sorted by status",
              type: "list",
              sortBy: "Status",
              sortDirection: "desc",
              filters: [{ propertyId: "Title", operator: "contains", value: "i" }],
            },
          ],
        );
        // Choosing the collection again clears search, filters and sort.
        await page
          .getByRole("navigation", { name: "Collections" })
          .getByRole("button", { name: /^Reading List/ })
          .click();
        await page.getByRole("button", { name: "Gallery View" }).click();
        await eventually("all four again", () => shownItems(page, "gallery"), 4);
        await page.getByRole("button", { name: "Manage Views" }).click();
        await page
          .getByRole("dialog", { name: "Saved Views" })
          .getByRole("button", { name: "Apply Sorted by status" })
          .click();
        await eventually("the view applied", () => tableTitles(page), ["Cryptonomicon", "Blindsight"]);
        await visible(page.locator("header").getByText("Sorted by status"));
        await page.screenshot({ path: join(shots, "collections-saved-view.png") });
        await page.reload();
        await page.getByRole("button", { name: "Manage Views" }).click();
        await visible(page.getByRole("dialog", { name: "Saved Views" }).getByText("Sorted by status"));
        await page.getByRole("button", { name: "Delete Sorted by status" }).click();
        await visible(page.getByText("No saved views yet"));
        await eventually("no view stored", stored, []);
        await page.getByRole("button", { name: "Close" }).click();
      },
    ],
    [
      "an item and then the collection are deleted after their questions",
      async ({ serve, page, dialogs }) => {
        await page.getByRole("button", { name: "Table View" }).click();
        await page.getByRole("button", { name: "Delete Blindsight" }).click();
        await eventually("the item question", async () => dialogs.at(-1), "Delete this item?");
        await eventually("three rows left", () => tableTitles(page).then((titles) => titles.length), 3);
        const [collection] = await invokeBackEnd(serve, "list_collections");
        await eventually(
          "three items stored",
          async () => (await invokeBackEnd(serve, "get_collection_items", { collectionId: collection.id })).length,
          3,
        );
        await page.getByRole("button", { name: "Delete Reading List" }).click();
        await eventually("the collection question", async () => dialogs.at(-1), "Delete this collection?");
        await visible(page.getByText("Select a collection"));
        await eventually(
          "no collection stored",
          async () => (await invokeBackEnd(serve, "list_collections")).length,
          0,
        );
      },
    ],
  ],
});
