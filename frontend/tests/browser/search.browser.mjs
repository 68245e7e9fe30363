// The search page against a fresh ostravellium-serve and a fake model server
// on 127.0.0.1: exact wording with filters and operators, the page's own view
// operators drawn as a table, saved searches, building the semantic index and
// searching by meaning, and asking a question whose citations open their
// sources.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { startFakeModelServer } from "./fakeModelServer.mjs";
import { firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-24";
const PASSWORD = "Finds-Every-Note-2026";

const NOTES = [
  {
    title: "Quarterly report",
    text: "The quarterly report covers open questions about revenue.",
    tags: ["work"],
    isFavorite: true,
    properties: { status: "open", priority: "9", owner: "Ana" },
  },
  {
    title: "Annual report",
    text: "The annual report is still a draft.",
    tags: ["work", "draft"],
    properties: { status: "done", priority: "10", owner: "Ben" },
  },
  { title: "Report ideas", text: "Loose report ideas for later.", tags: ["personal"], properties: { priority: "2" } },
  { title: "Garden renovation", text: "Raised beds for tomatoes and new soil in the garden.", tags: ["home"] },
  {
    title: "Pricing decisions",
    text: "We decided the subscription price: 12 euros per month for the basic tier.",
    tags: ["work"],
  },
  { title: "Team meeting", text: "Meeting minutes: open actions for the team.", tags: [] },
];

/** Makes a note with its text in its first block, as the editor stores it; answers its id. */
async function seedNote(serve, { title, text, tags, isFavorite = false, properties = {} }) {
  const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  await invokeBackEnd(serve, "update_block", { id: first.id, content: text });
  await invokeBackEnd(serve, "update_document", { id: note.id, content: text, tags, isFavorite, properties });
  return note.id;
}

const queryBox = (page) => page.getByRole("textbox", { name: "Search notes" });
const results = (page) => page.getByRole("region", { name: "Search results" });
const cardTitles = (locator) => locator.locator("li button > span:first-child").allTextContents();
/** The titles of the cards of a search by meaning, whose first line also holds the score. */
const meaningTitles = (locator) => locator.locator("li button > span:first-child > span:first-child").allTextContents();

export default browserSuite({
  services: async () => ({ model: await startFakeModelServer() }),
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare({ page }) {
    const sent = [];
    // The answers typed into the page's prompt dialogs, in order; an empty list cancels.
    const prompts = [];
    page.on("dialog", (dialog) => {
      const answer = prompts.shift();
      void (answer === undefined ? dialog.dismiss() : dialog.accept(answer));
    });
    page.on("request", (request) => {
      const path = new URL(request.url()).pathname;
      if (path.startsWith("/ipc/"))
        sent.push({ name: decodeURIComponent(path.slice(5)), args: request.postData() ?? "" });
    });
    return { sent, prompts, ids: {} };
  },

  tests: [
    [
      "the administrator signs in and the vault gets its notes",
      async (context) => {
        const { serve, page, model, ids } = context;
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        for (const note of NOTES) ids[note.title] = await seedNote(serve, note);
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: model.baseUrl, model: "fake-chat" });
        await invokeBackEnd(serve, "set_semantic_settings", { embeddingModel: "fake-embed" });
      },
    ],
    [
      "exact wording narrows with tags, excluded words and chips, and marks the words found",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/search`);
        await visible(page.getByRole("heading", { name: "Recent notes" }));
        await eventually(
          "the query box has the focus",
          () => queryBox(page).evaluate((el) => el === document.activeElement),
          true,
        );
        await queryBox(page).fill("report tag:work");
        await eventually(
          "the two work reports",
          () => cardTitles(results(page)),
          (titles) => JSON.stringify([...titles].sort()) === JSON.stringify(["Annual report", "Quarterly report"]),
        );
        await visible(page.getByRole("heading", { name: "2 results “report tag:work”", exact: true }));
        await eventually(
          "the word report marked in a title",
          () => results(page).locator("mark").first().textContent(),
          /^report$/i,
        );
        assert.equal(await results(page).locator("mark", { hasText: "work" }).count(), 0, "tag:work marks nothing");

        await queryBox(page).press("End");
        await queryBox(page).type(" -draft");
        await eventually("the draft left out", () => cardTitles(results(page)), ["Quarterly report"]);
        await page.getByRole("button", { name: "is:favorite" }).click();
        await eventually(
          "the chip appended with one blank",
          () => queryBox(page).inputValue(),
          "report tag:work -draft is:favorite",
        );
        await eventually(
          "the focus back in the query box",
          () => queryBox(page).evaluate((el) => el === document.activeElement),
          true,
        );
        await visible(
          page.getByRole("heading", { name: "1 result “report tag:work -draft is:favorite”", exact: true }),
        );
        await page.screenshot({ path: join(shots, "search-exact-wording.png") });

        await queryBox(page).fill("report -nothing-like-this tag:nothing");
        await visible(page.getByText("Nothing matches that query."));
      },
    ],
    [
      "view operators draw the hits as a sorted, grouped table and never reach the back-end",
      async ({ serve, page, sent, ids }) => {
        await page.goto(`${serve.origin}/search`);
        await queryBox(page).fill("report sort:prop:priority:desc group:status show:priority,owner");
        const table = page.getByRole("region", { name: "Query view" });
        await eventually(
          "the header of the view",
          () => table.getByTestId("view-header").textContent(),
          "3 notes · sorted by priority ↓ · grouped by Status",
        );
        const rows = () => table.locator("tbody tr").allInnerTexts();
        await eventually(
          "groups by status with the notes lacking it last, columns priority and owner",
          async () => (await rows()).map((row) => row.replace(/\s+/g, " ").trim()),
          ["done (1)", "Annual report 10 Ben", "open (1)", "Quarterly report 9 Ana", "— (1)", "Report ideas 2 —"],
        );
        assert.deepEqual(await table.locator("thead th").allTextContents(), ["Title", "Priority", "Owner"]);
        const searched = sent.filter((call) => call.name === "search_notes").map((call) => JSON.parse(call.args).query);
        assert.ok(searched.includes("report"), `the text of the query was searched: ${searched}`);
        assert.ok(!searched.some((q) => /sort:|group:|show:/.test(q)), `no view operator was sent: ${searched}`);
        await page.screenshot({ path: join(shots, "search-view-table.png") });

        await queryBox(page).fill("sort:updated-");
        await eventually(
          "every note in the table",
          () => table.getByTestId("view-header").textContent(),
          /^6 notes · sorted by Updated ↓$/,
        );
        await table.getByText("Pricing decisions").click();
        await page.waitForURL(/\/documents\//);
        assert.equal(shownNoteId(page), ids["Pricing decisions"]);
      },
    ],
    [
      "a search is saved under a name, refused when the name is taken, and reused from the side list",
      async ({ serve, page, prompts }) => {
        await page.goto(`${serve.origin}/search`);
        const saveButton = page.getByRole("button", { name: "Save search" });
        await eventually("nothing to save in a blank box", () => saveButton.isDisabled(), true);
        await queryBox(page).fill("report tag:work sort:title");
        prompts.push("Work reports");
        await saveButton.click();
        const side = page.getByRole("region", { name: "Saved searches" });
        await visible(side.getByRole("button", { name: /^Work reports/ }));
        assert.deepEqual(
          (await invokeBackEnd(serve, "list_saved_searches")).map(({ name, query }) => [name, query]),
          [["Work reports", "report tag:work sort:title"]],
        );

        prompts.push("Work reports");
        await saveButton.click();
        await eventually(
          "the taken name refused in the banner",
          () => page.getByRole("alert").textContent(),
          "A saved search with that name already exists.",
        );
        await saveButton.click();
        await eventually(
          "a cancelled prompt saves nothing",
          async () => (await invokeBackEnd(serve, "list_saved_searches")).length,
          1,
        );

        await page.reload();
        await queryBox(page).fill("");
        await (await visible(side.getByRole("button", { name: /^Work reports/ }))).click();
        await eventually(
          "the saved query back in the box",
          () => queryBox(page).inputValue(),
          "report tag:work sort:title",
        );
        await eventually(
          "its view drawn",
          () => page.getByTestId("view-header").textContent(),
          "2 notes · sorted by Title ↑",
        );
        await page.screenshot({ path: join(shots, "search-saved.png") });
        await side.getByRole("button", { name: "Delete saved search" }).click();
        await visible(side.getByText("Search for something, then “Save search” to pin the query here."));
        await eventually(
          "the saved search gone",
          async () => (await invokeBackEnd(serve, "list_saved_searches")).length,
          0,
        );
      },
    ],
    [
      "the index is built through the model server and a search by meaning finds notes in other words",
      async ({ serve, page, model }) => {
        await page.goto(`${serve.origin}/search`);
        const panel = page.getByRole("region", { name: "Semantic index" });
        await eventually(
          "a never-built index",
          () => panel.getByTestId("index-status").textContent(),
          "Not built yet — build it to search by meaning.",
        );
        assert.equal(await panel.getByRole("button", { name: "Clear the semantic index" }).isDisabled(), true);
        await page.getByRole("button", { name: "By meaning" }).click();
        await queryBox(page).fill("what we charge for the subscription");
        await eventually(
          "the empty index named",
          () => page.getByRole("alert").textContent(),
          /The semantic index is empty\./,
        );

        // A build where every note fails says so as its notice, but not in the success colour, and as the error.
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: "http://127.0.0.1:9/v1", model: "fake-chat" });
        await panel.getByRole("button", { name: "Build index" }).click();
        await eventually(
          "the failed build's notice",
          () => panel.getByTestId("index-notice").textContent(),
          /^Nothing was indexed\. /,
        );
        await visible(panel.getByRole("alert"));
        const colour = (element) => getComputedStyle(element).color;
        const successColour = await panel.evaluate(() => {
          const probe = document.createElement("p");
          probe.className = "text-emerald";
          document.body.append(probe);
          const seen = getComputedStyle(probe).color;
          probe.remove();
          return seen;
        });
        assert.notEqual(
          await panel.getByTestId("index-notice").evaluate(colour),
          successColour,
          "the failure is not drawn as a success",
        );
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: model.baseUrl, model: "fake-chat" });

        await panel.getByRole("button", { name: "Build index" }).click();
        await eventually(
          "the build's report",
          () => panel.getByTestId("index-notice").textContent(),
          /^Indexed 6 notes · \d+ passages?\.$/,
        );
        assert.equal(
          await panel.getByTestId("index-notice").evaluate(colour),
          successColour,
          "a build's report in the success colour",
        );
        await eventually(
          "the status after the build",
          () => panel.getByTestId("index-status").textContent(),
          /^6 notes · \d+ passages? · built just now$/,
        );
        const found = page.getByRole("region", { name: "Notes by meaning" });
        await eventually(
          "the typed search run again after the build, pricing first",
          async () => (await meaningTitles(found))[0],
          "Pricing decisions",
        );
        await visible(found.getByText(/^\d+ notes? close to “what we charge for the subscription”$/));
        await page.screenshot({ path: join(shots, "search-by-meaning.png") });

        await queryBox(page).fill('tag:work -draft "soil and plants"');
        await eventually("the garden note first", async () => (await meaningTitles(found))[0], "Garden renovation");
        const inputs = model.seen.filter((r) => r.path === "/api/embed").map((r) => r.body.input.join("|"));
        assert.ok(
          inputs.includes("soil and plants"),
          `operators and excluded words were not sent: ${inputs.slice(-3)}`,
        );
      },
    ],
    [
      "a question is answered with citations that open their sources",
      async ({ serve, page, model, ids }) => {
        model.say("Raised beds and new soil [1]. Nothing else [7] was planned [1].");
        await page.goto(`${serve.origin}/ask`);
        await visible(page.getByText("Questions this works well for"));
        const box = page.getByRole("textbox", { name: "Question about your notes" });
        await box.fill("Where did I write about the garden beds?");
        await box.press("Enter");
        await visible(page.getByRole("heading", { name: "Answer to “Where did I write about the garden beds?”" }));
        const answer = page.getByTestId("answer-text");
        await eventually(
          "the hint counts the citation numbers",
          () => page.getByTestId("ask-hint").textContent(),
          "2 cited",
        );
        const missing = answer.getByRole("button", { name: "[7]" });
        assert.equal(await missing.getAttribute("title"), "No such source");
        assert.equal(await missing.isDisabled(), true);
        await visible(page.getByRole("heading", { name: /^From your notes \(\d+\)$/ }));
        await eventually(
          "the question box keeps its text",
          () => box.inputValue(),
          "Where did I write about the garden beds?",
        );
        await page.screenshot({ path: join(shots, "ask-answer.png") });
        const cite = answer.getByRole("button", { name: "[1]" }).first();
        await eventually("the citation names its source", () => cite.getAttribute("title"), "Open “Garden renovation”");
        await cite.click();
        await page.waitForURL(/\/documents\//);
        assert.equal(shownNoteId(page), ids["Garden renovation"]);
      },
    ],
    [
      "a question typed on arriving at Ask your notes goes into its field, and Enter asks it",
      async ({ serve, page, model }) => {
        model.say("Raised beds [1].");
        await page.goto(`${serve.origin}/search`);
        await visible(page.getByRole("textbox", { name: "Search notes" }));
        // Another screen first: arriving at Ask is a change of screen, not the page's first load.
        await page.getByRole("navigation", { name: "Features" }).getByRole("button", { name: /^Ask/ }).click();
        const box = await visible(page.getByRole("textbox", { name: "Question about your notes" }));
        await page.keyboard.type("garden beds?", { delay: 20 });
        await page.keyboard.press("Enter", { delay: 20 });
        await visible(page.getByRole("heading", { name: "Answer to “garden beds?”" }));
        assert.equal(await box.inputValue(), "garden beds?", "the question stays in its field");
      },
    ],
  ],
});
