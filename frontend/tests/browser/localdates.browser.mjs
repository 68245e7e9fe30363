// Dates in a German system locale over the real back-end: the note page's
// date property and the dashboard's lists write every date the way the
// locale writes it, never an English form beside a German one.
import assert from "node:assert/strict";
import { browserSuite, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-41";
const PASSWORD = "Reads-German-Dates-2026";

/** The page's own locale writing `parts` of a date (year, month 1-12, day). */
const inPageLocale = (page, [year, month, day], options) =>
  page.evaluate(
    ({ year, month, day, options }) => new Date(year, month - 1, day).toLocaleDateString(undefined, options),
    { year, month, day, options },
  );

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900, timezoneId: "Europe/Berlin", locale: "de-DE" },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "a date property shows the month abbreviated, the day and the year as the locale writes them",
      async ({ serve, page }) => {
        const note = await invokeBackEnd(serve, "create_document", { title: "Reise", templateId: "blank" });
        await invokeBackEnd(serve, "update_document", { id: note.id, properties: { Abreise: "2026-03-05" } });
        await page.goto(`${serve.origin}/documents/${note.id}`);
        const written = await inPageLocale(page, [2026, 3, 5], { month: "short", day: "numeric", year: "numeric" });
        assert.equal(written, "5. März 2026");
        await visible(page.getByText(written, { exact: true }));
      },
    ],
    [
      "the dashboard's recent notes and the notes of this day write their dates alike",
      async ({ serve, page }) => {
        const [note] = (await invokeBackEnd(serve, "list_documents", {})).filter((found) => found.title === "Reise");
        await page.goto(`${serve.origin}/dashboard`);
        const updated = note.updated_at;
        const day = (text) => [Number(text.slice(0, 4)), Number(text.slice(5, 7)), Number(text.slice(8, 10))];
        const local = await page.evaluate((time) => {
          const date = new Date(time);
          return [date.getFullYear(), date.getMonth() + 1, date.getDate()];
        }, updated);
        const recent = page.getByRole("region", { name: "Recent Documents" }).getByRole("listitem");
        await eventually("the note with its local date", () => recent.allTextContents(), [
          `Reise${await inPageLocale(page, local, {})}`,
        ]);

        // A note made today is of this day when its stored UTC date has the local month and day.
        const today = await page.evaluate(() => [
          new Date().getFullYear(),
          new Date().getMonth() + 1,
          new Date().getDate(),
        ]);
        const created = day(note.created_at);
        const section = page.getByRole("region", { name: "On this day" });
        if (created[1] !== today[1] || created[2] !== today[2]) {
          assert.equal(await section.count(), 0);
          return;
        }
        await visible(
          section.getByText(await inPageLocale(page, today, { month: "long", day: "numeric" }), { exact: true }),
        );
        const made = await inPageLocale(page, created, { month: "short", day: "numeric", year: "numeric" });
        await eventually(
          "the note of this day with its creation date",
          () => section.getByRole("listitem").allTextContents(),
          [`Reise${made}`],
        );
      },
    ],
  ],
});
