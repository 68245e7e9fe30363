// The graph page against a fresh ostravellium-serve: the notes and their
// wiki links drawn, the filter panel narrowing the graph through the
// back-end's view (favourites, tags, a focus note with its hops), a picked
// note's panel opening the note, and the zoom controls within their limits.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { firstSignIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-32";
const PASSWORD = "Draws-Every-Link-2026";

// Hub links to A and B, B links to C; Loner links nowhere.
const NOTES = [
  { title: "Hub", text: "Points at [[Alpha]] and [[Beta]].", tags: ["work"], isFavorite: true },
  { title: "Alpha", text: "A leaf.", tags: ["work"] },
  { title: "Beta", text: "On to [[Gamma]].", tags: ["project"] },
  { title: "Gamma", text: "The end of the chain.", tags: [] },
  { title: "Loner with a title longer than twenty", text: "Nobody links here.", tags: [] },
];

async function seedNote(serve, { title, text, tags, isFavorite = false }) {
  const note = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "" });
  const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
  await invokeBackEnd(serve, "update_block", { id: first.id, content: text });
  await invokeBackEnd(serve, "update_document", { id: note.id, content: text, tags, isFavorite });
  return note.id;
}

const drawnIds = (page) =>
  page.locator("svg [data-node-id]").evaluateAll((groups) => groups.map((g) => g.getAttribute("data-node-id")).sort());
const counts = (page) => page.getByTestId("graph-counts").innerText();

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare({ page }) {
    const filters = [];
    page.on("request", (request) => {
      if (new URL(request.url()).pathname === "/ipc/get_graph_view")
        filters.push(JSON.parse(request.postData() ?? "{}").filter);
    });
    return { filters, ids: {} };
  },

  tests: [
    [
      "the administrator signs in and the vault gets linked notes",
      async ({ serve, page, ids }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        for (const note of NOTES) ids[note.title] = await seedNote(serve, note);
        for (const id of Object.values(ids)) await invokeBackEnd(serve, "refresh_document_links", { documentId: id });
      },
    ],
    [
      "every note and link is drawn, labels cut at twenty characters",
      async ({ serve, page, ids }) => {
        await page.goto(`${serve.origin}/graph`);
        await eventually("every note drawn", () => drawnIds(page), Object.values(ids).sort());
        await eventually("the counts", () => counts(page), /📄 5\s+🔗 3/);
        await visible(page.locator("svg text", { hasText: /^Loner with a title l$/ }));
        await eventually(
          "the layout has placed the nodes",
          () => page.locator(`[data-node-id="${ids.Hub}"]`).getAttribute("transform"),
          /^translate\(/,
        );
        await page.screenshot({ path: join(shots, "graph-whole-vault.png") });
      },
    ],
    [
      "filters narrow the graph; a focus note with its hops, and back to the whole vault",
      async ({ page, ids, filters }) => {
        await page.getByRole("button", { name: "Filter the graph" }).click();
        await visible(page.getByRole("heading", { name: "Filters" }));
        await page.getByRole("checkbox", { name: "Favorites only" }).check();
        await eventually("only the favourite", () => drawnIds(page), [ids.Hub]);
        await eventually("the badge counts one filter", () => page.getByTestId("filter-badge").textContent(), "1");
        await page.getByRole("checkbox", { name: "Favorites only" }).uncheck();

        // Typed key by key: each key loads the graph again, and the field keeps the focus.
        await page.getByRole("textbox", { name: "Filter by tags" }).click();
        await page.keyboard.type("#work, , project");
        await eventually(
          "the tags field holds every key",
          () => page.getByRole("textbox", { name: "Filter by tags" }).inputValue(),
          "#work, , project",
        );
        await eventually("the tags sent", () => filters.at(-1)?.tags, ["work", "project"]);
        await eventually("the tagged notes", () => drawnIds(page), [ids.Hub, ids.Alpha, ids.Beta].sort());
        await page.getByRole("textbox", { name: "Filter by tags" }).fill("");

        assert.equal(await page.getByRole("combobox", { name: "Hops" }).isDisabled(), true, "hops wait for a focus");
        await page.getByRole("combobox", { name: "Focus on note" }).selectOption({ label: "Alpha" });
        await eventually("Alpha and its neighbour", () => drawnIds(page), [ids.Alpha, ids.Hub].sort());
        await page.getByRole("combobox", { name: "Hops" }).selectOption("3");
        await eventually("focus and depth sent", () => [filters.at(-1)?.focus, filters.at(-1)?.depth], [ids.Alpha, 3]);
        await eventually(
          "three hops from Alpha",
          () => drawnIds(page),
          [ids.Alpha, ids.Hub, ids.Beta, ids.Gamma].sort(),
        );
        await eventually(
          "the badge counts the focus, not the depth",
          () => page.getByTestId("filter-badge").textContent(),
          "1",
        );
        await page.screenshot({ path: join(shots, "graph-focus.png") });
        await page.getByRole("combobox", { name: "Focus on note" }).selectOption({ label: "Whole vault" });
        await eventually("the whole vault asked for", () => [filters.at(-1)?.focus, filters.at(-1)?.depth], [null, 0]);
        await eventually("every note again", () => drawnIds(page), Object.values(ids).sort());
      },
    ],
    [
      "a picked note shows its connections, leaves when filtered out, and opens",
      async ({ page, ids }) => {
        await page.locator(`[data-node-id="${ids.Beta}"] circle`).dispatchEvent("click");
        const panel = page.getByRole("complementary", { name: "Selected note" });
        await visible(panel.getByText("🕸️ Connected to 2 documents"));
        await page.getByRole("checkbox", { name: "Unlinked notes only" }).check();
        await eventually("Beta filtered out and deselected", () => panel.count(), 0);
        await page.getByRole("button", { name: "Clear", exact: true }).click();
        await eventually("every note again", () => drawnIds(page), Object.values(ids).sort());
        await page.locator(`[data-node-id="${ids.Hub}"] circle`).dispatchEvent("click");
        await visible(panel.getByText("🕸️ Connected to 2 documents"));
        await panel.getByRole("button", { name: "Open Document" }).click();
        await page.waitForURL(/\/documents\//);
        assert.equal(shownNoteId(page), ids.Hub);
      },
    ],
    [
      "the zoom buttons step by a fifth and stop at 400%",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/graph`);
        const level = page.getByTestId("zoom-level");
        await eventually("the zoom at rest", () => level.textContent(), "100%");
        await page.getByRole("button", { name: "Zoom In" }).click();
        await eventually("one step in", () => level.textContent(), "120%");
        for (let i = 0; i < 10; i += 1) {
          await page.getByRole("button", { name: "Zoom In" }).click();
          await eventually(
            `step ${i + 2} in`,
            () => level.textContent(),
            (text) => text === `${Math.min(400, Math.round(1.2 ** (i + 2) * 100))}%`,
          );
        }
        await page.getByRole("button", { name: "Reset View" }).click();
        await eventually("back at rest", () => level.textContent(), "100%");
      },
    ],
  ],
});
