// The all-notes screen over a list longer than the rows it asks for first,
// against a real back-end: opened at its address it shows the newest notes
// while the whole list is on its way and says that it is loading, then lists
// every note in the list's order, each reachable by scrolling, with the
// counts, the filter, the selection and the keyboard right; the sidebar's
// many favourites, drawn a screenful at a time, each reached by Tab; and a
// visit with the list loaded showing what changed since.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "All-Notes-Installer-31";
const PASSWORD = "Lists-Every-Note-2026";
const NOTES = 130;

const counts = (page) => page.locator("[data-counts]").textContent();
const scroller = (page) => page.locator("[data-scroller=notes]");

/** The ids of the rows drawn in the list, top to bottom as they are shown. */
const drawnIds = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("[data-scroller=notes] [data-note]")]
      .map((row) => ({ id: row.dataset.note, top: row.getBoundingClientRect().top }))
      .sort((a, b) => a.top - b.top)
      .map((row) => row.id),
  );

/** Scrolls the list from its top to its end a screen at a time; every row id seen, in order, once each. */
async function everyRowByScrolling(page) {
  const seen = [];
  await scroller(page).evaluate((element) => {
    element.scrollTop = 0;
  });
  for (;;) {
    // Each position's rows are read once drawn: the first of them is the row at the top.
    const rows = await eventually(
      "the rows of the new scroll position",
      () => drawnIds(page),
      (ids) => ids.length > 0,
    );
    for (const id of rows) if (!seen.includes(id)) seen.push(id);
    const atEnd = await scroller(page).evaluate((element) => {
      if (element.scrollTop + element.clientHeight >= element.scrollHeight - 1) return true;
      element.scrollTop += element.clientHeight - 64;
      return false;
    });
    if (atEnd) return seen;
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  }
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    [
      "the administrator signs in and writes a long list of notes",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        for (let i = 0; i < NOTES; i += 1) {
          await invokeBackEnd(serve, "create_document", {
            title: `Long note ${i}`,
            folderId: null,
            templateId: "empty",
          });
        }
      },
    ],
    [
      "opened at its address, the newest notes show while the whole list is on its way, which the screen says",
      async ({ serve, page }) => {
        const list = await invokeBackEnd(serve, "list_documents", {});
        // The whole list's answer is held until the first rows are checked.
        let release;
        const held = new Promise((done) => {
          release = done;
        });
        await page.route("**/ipc/list_documents", async (route) => {
          if (!JSON.parse(route.request().postData() ?? "{}").limit) await held;
          await route.continue();
        });
        try {
          await page.goto(`${serve.origin}/library`);
          await eventually(
            "the newest notes at the top",
            async () => (await drawnIds(page)).slice(0, 3),
            list.slice(0, 3).map((note) => note.id),
          );
          await eventually("the counts say the list is loading", () => counts(page), "Loading all notes…");
          await eventually(
            "Select all waits for the whole list",
            () => page.getByRole("button", { name: "Select all" }).isDisabled(),
            true,
          );
          await page.getByLabel("Filter notes by title").fill("no such note");
          await eventually("no 'no match' while the list loads", () => scroller(page).textContent(), "Loading notes…");
          await page.getByLabel("Filter notes by title").fill("");
        } finally {
          release();
        }
        await eventually(
          "every note counted once the whole list is in",
          () => counts(page),
          `${list.length} shown · 0 selected`,
        );
        await page.unroute("**/ipc/list_documents");
      },
    ],
    [
      "every note is reachable by scrolling, in the list's order",
      async ({ serve, page }) => {
        const list = await invokeBackEnd(serve, "list_documents", {});
        await eventually(
          "every note by scrolling",
          () => everyRowByScrolling(page),
          list.map((note) => note.id),
        );
      },
    ],
    [
      "the filter, the selection and the keyboard work over the whole list",
      async ({ serve, page }) => {
        const list = await invokeBackEnd(serve, "list_documents", {});
        const matching = list.filter((note) => note.title.toLowerCase().includes("note 12"));
        await page.getByLabel("Filter notes by title").fill("Note 12");
        await eventually(
          "the notes whose title holds the text",
          () => counts(page),
          `${matching.length} shown · 0 selected`,
        );
        await eventually(
          "in the list's order",
          () => drawnIds(page),
          matching.map((note) => note.id),
        );
        await page.getByRole("button", { name: "Select all" }).click();
        await eventually(
          "every shown note chosen",
          () => counts(page),
          `${matching.length} shown · ${matching.length} selected`,
        );
        await page.getByRole("button", { name: "Clear selection" }).click();
        await page.getByLabel("Filter notes by title").fill("");
        await eventually("the whole list again", () => counts(page), `${list.length} shown · 0 selected`);

        // The last note, far below the first screen: scrolled to, chosen and opened by keys.
        const last = list.at(-1);
        await scroller(page).evaluate((element) => {
          element.scrollTop = element.scrollHeight;
        });
        const select = await visible(page.getByRole("button", { name: `Select ${last.title}`, exact: true }));
        await select.focus();
        await page.keyboard.press("Enter");
        await eventually("the last note chosen by its key", () => counts(page), `${list.length} shown · 1 selected`);
        await page.keyboard.press("Tab");
        await eventually(
          "the focus on the last note's title",
          () => page.evaluate(() => document.activeElement?.textContent),
          last.title,
        );
        await page.keyboard.press("Enter");
        await eventually(
          "the last note open",
          () => decodeURIComponent(new URL(page.url()).pathname),
          `/documents/${last.id}`,
        );
      },
    ],
    [
      "the sidebar draws a screenful of many favourites, and Tab reaches every one of them in order",
      async ({ serve, page }) => {
        for (const note of (await invokeBackEnd(serve, "list_documents", {})).slice(0, 40)) {
          await invokeBackEnd(serve, "update_document", { id: note.id, isFavorite: true });
        }
        // In the list's order, which the change of each put first.
        const favourites = (await invokeBackEnd(serve, "list_documents", {})).filter((note) => note.is_favorite);
        await page.goto(`${serve.origin}/dashboard`);
        const rows = page.getByRole("list", { name: "Favorites" }).getByRole("listitem");
        await eventually(
          "the favourites counted for a screen reader",
          () => rows.first().getAttribute("aria-setsize"),
          String(favourites.length),
        );
        const drawn = await rows.count();
        assert.ok(drawn < favourites.length, `${drawn} of ${favourites.length} favourites drawn at once`);
        await page.getByRole("list", { name: "Favorites" }).getByRole("button").first().focus();
        const reached = [];
        for (let press = 0; press < favourites.length; press += 1) {
          reached.push(
            await eventually(
              "the focus on a favourite",
              () => page.evaluate(() => document.activeElement?.textContent ?? ""),
              (text) => text !== "",
            ),
          );
          await page.keyboard.press("Tab");
        }
        assert.deepEqual(
          reached,
          favourites.map((note) => note.title),
        );
      },
    ],
    [
      "Tab pressed again and again, with no frame waited for, still reaches every favourite in order",
      async ({ serve, page }) => {
        const favourites = (await invokeBackEnd(serve, "list_documents", {})).filter((note) => note.is_favorite);
        await page.goto(`${serve.origin}/dashboard`);
        const list = page.getByRole("list", { name: "Favorites" });
        await eventually(
          "the favourites counted for a screen reader",
          () => list.getByRole("listitem").first().getAttribute("aria-setsize"),
          String(favourites.length),
        );
        await list.getByRole("button").first().focus();
        await page.evaluate(() => {
          window.__focused = [document.activeElement.textContent];
          document.addEventListener("focusin", (event) => window.__focused.push(event.target.textContent));
        });
        for (let press = 1; press < favourites.length; press += 1) await page.keyboard.press("Tab");
        await eventually(
          "each Tab on the next favourite",
          () => page.evaluate(() => window.__focused),
          favourites.map((note) => note.title),
        );
      },
    ],
    [
      "a visit to All notes with the list loaded shows a change made since, even one that keeps the list's length",
      async ({ serve, page }) => {
        const features = page.getByRole("navigation", { name: "Features" });
        await features.getByRole("button", { name: /^All notes/ }).click();
        const list = await invokeBackEnd(serve, "list_documents", {});
        await eventually("the whole list", () => counts(page), `${list.length} shown · 0 selected`);
        // Renamed behind the page's back, to a title as long as before: the list's answer keeps its size.
        const oldest = list.at(-1);
        const renamed = oldest.title.replace("Long note", "Long nope");
        await invokeBackEnd(serve, "update_document", { id: oldest.id, title: renamed });
        await features.getByRole("button", { name: /^Tasks/ }).click();
        await features.getByRole("button", { name: /^All notes/ }).click();
        await eventually(
          "the renamed note first, as the newest change",
          async () => (await drawnIds(page))[0],
          oldest.id,
        );
        await visible(page.getByRole("button", { name: renamed, exact: true }));
        await eventually("every note still counted", () => counts(page), `${list.length} shown · 0 selected`);
      },
    ],
  ],
});
