// The count lines of the screens over a vault holding one of each thing: one
// daily note today and one task due tomorrow, both tagged, and one collection
// with one item. A count of one reads with its noun in the singular.
import { browserSuite, invokeBackEnd, localDayKey, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-61";
const PASSWORD = "Counting-Sheep-2026";

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    [
      "the administrator signs in and the vault gets one of each",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        const today = await localDayKey(page);
        // Whatever the first sign-in left goes to the trash: the daily note is the vault's only note.
        for (const note of await invokeBackEnd(serve, "list_documents", {}))
          await invokeBackEnd(serve, "trash_document", { id: note.id });
        const daily = await invokeBackEnd(serve, "create_document", {
          title: `Daily ${today}`,
          folderId: null,
          templateId: "blank",
        });
        await invokeBackEnd(serve, "update_document", { id: daily.id, isDaily: true, tags: ["garden"] });
        await invokeBackEnd(serve, "create_task", {
          title: "Water the beans",
          dueDate: await localDayKey(page, 1),
          priority: 0,
          tags: ["garden"],
        });
        const collection = await invokeBackEnd(serve, "create_collection", { name: "Seeds" });
        await invokeBackEnd(serve, "create_collection_item", {
          collectionId: collection.id,
          values: { Name: "Runner beans" },
        });
      },
    ],
    [
      "counts of one read in the singular",
      async ({ serve, page }) => {
        const screens = [
          { path: "/tags", texts: ["1 tag across documents and tasks", "1 doc, 1 task"] },
          { path: "/collections", texts: ["1 collection · 1 item"] },
          { path: "/daily", texts: ["1 entry this month"] },
          { path: "/kanban", texts: ["1 task across 3 columns"] },
        ];
        for (const { path, texts } of screens) {
          await page.goto(`${serve.origin}${path}`);
          for (const text of texts) await visible(page.getByText(text, { exact: true }));
        }
        await page.goto(`${serve.origin}/tags`);
        await page
          .getByRole("navigation", { name: "Tags" })
          .getByRole("button", { name: /garden/ })
          .click();
        await visible(page.getByText("1 document, 1 task", { exact: true }));
        await page.goto(`${serve.origin}/timeline`);
        // Today holds the daily note, tomorrow the task: one item each.
        await visible(page.getByLabel("1 item", { exact: true }).first());
      },
    ],
  ],
});
