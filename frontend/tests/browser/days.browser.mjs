// The screens of days over the real back-end, eleven hours behind UTC, where
// the page's local day and the back-end's UTC day differ for half of every
// day: daily notes for today and earlier days, the calendar and the timeline.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn, shownNoteId } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-58";
const PASSWORD = "Counts-The-Days-2026";
const ZONE = "Pacific/Pago_Pago";

/** The page's local day `offset` days from today: its key, its long form and its month heading. */
const localDay = (page, offset = 0) =>
  page.evaluate((days) => {
    const now = new Date();
    const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
    const pad = (n) => String(n).padStart(2, "0");
    return {
      key: `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`,
      long: day.toLocaleDateString("en-US", { month: "long", day: "numeric", year: "numeric" }),
      month: day.toLocaleDateString("en-US", { month: "long", year: "numeric" }),
    };
  }, offset);

/** The month heading of a YYYY-MM-DD key. */
const monthOfKey = (key) =>
  new Date(Number(key.slice(0, 4)), Number(key.slice(5, 7)) - 1, 1).toLocaleDateString("en-US", {
    month: "long",
    year: "numeric",
  });

const pressedDays = (page) =>
  page
    .getByRole("navigation", { name: "Week" })
    .locator('button[aria-pressed="true"]')
    .evaluateAll((buttons) => buttons.map((b) => b.getAttribute("data-day")));

const stripDays = (page) =>
  page
    .getByRole("navigation", { name: "Week" })
    .locator("button[aria-pressed]")
    .evaluateAll((buttons) => buttons.map((b) => b.getAttribute("data-day")));

async function dailyNote(serve, title, content) {
  const made = await invokeBackEnd(serve, "create_document", { title, folderId: null, templateId: "blank" });
  await invokeBackEnd(serve, "update_document", { id: made.id, title, content, isDaily: true });
  return made;
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900, timezoneId: ZONE, locale: "en-US" },
  prepare: () => ({ made: {} }),

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "today's daily note is made for the local day, marked daily, opened, and shown on the screen",
      async ({ serve, page, made }) => {
        const today = await localDay(page);
        await page.goto(`${serve.origin}/daily`);
        await eventually("today selected", () => pressedDays(page), [today.key]);
        await visible(page.getByText("Start your day!"));
        await page.getByRole("button", { name: "Create Entry" }).click();
        await page.waitForURL(/\/documents\/[^/]+$/);
        const note = await invokeBackEnd(serve, "get_document", { id: shownNoteId(page) });
        assert.deepEqual([note.title, note.is_daily], [`Daily Note - ${today.long}`, true]);
        made.today = note;

        await page.goto(`${serve.origin}/daily`);
        await visible(page.getByRole("heading", { name: `Daily Note - ${today.long}` }));
        await visible(page.getByText(/^Last updated \d{1,2}:\d{2} (AM|PM)$/));
        await visible(page.getByText(today.month, { exact: true }));
        // The day has a note now, so "New Entry" opens it and makes no other.
        await page.getByRole("button", { name: "New Entry" }).click();
        await page.waitForURL(`**/documents/${note.id}`);
        const daily = (await invokeBackEnd(serve, "list_documents", {})).filter((doc) => doc.is_daily);
        assert.equal(daily.length, 1);
        await page.goBack();
        await visible(page.getByRole("heading", { name: `Daily Note - ${today.long}` }));
        await page.screenshot({ path: join(shots, "daily-today.png"), fullPage: true });
      },
    ],
    [
      "an earlier day from the address: its Monday-first week, an empty entry, its own note, and a note found by the date in its text",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/daily?date=2025-03-05`);
        await eventually("the asked day selected", () => pressedDays(page), ["2025-03-05"]);
        assert.deepEqual(await stripDays(page), [
          "2025-03-03",
          "2025-03-04",
          "2025-03-05",
          "2025-03-06",
          "2025-03-07",
          "2025-03-08",
          "2025-03-09",
        ]);
        await visible(page.getByText("March 2025", { exact: true }));
        await visible(page.getByText("No entry for this day"));
        await page.getByRole("button", { name: "New Entry" }).click();
        await page.waitForURL(/\/documents\/[^/]+$/);
        const march5 = await invokeBackEnd(serve, "get_document", { id: shownNoteId(page) });
        assert.deepEqual([march5.title, march5.is_daily], ["Daily Note - March 5, 2025", true]);

        await dailyNote(serve, "Garden log", "Planted tulips on 2025-03-04.\nRain all afternoon.");
        await page.goto(`${serve.origin}/daily?date=2025-03-05`);
        await visible(page.getByRole("heading", { name: "Daily Note - March 5, 2025" }));
        await page.getByRole("button", { name: "Tue 4 March 2025", exact: true }).click();
        await visible(page.getByRole("heading", { name: "Garden log" }));
        await visible(page.getByText("Planted tulips on 2025-03-04. Rain all afternoon."));
        await visible(page.getByText("2 entries this month"));
        await page.getByRole("button", { name: "Previous week" }).click();
        await eventually("a week back", () => pressedDays(page), ["2025-02-25"]);
        await visible(page.getByText("0 entries this month"));
        await page.getByRole("button", { name: "Today" }).click();
        await eventually("today again", async () => (await pressedDays(page))[0], (await localDay(page)).key);
      },
    ],
    [
      "the calendar puts tasks on their due days and the daily note on the day it is for; a day opens its daily notes",
      async ({ serve, page, made }) => {
        const today = await localDay(page);
        const busyDay = `${today.key.slice(0, 8)}${today.key.endsWith("-28") ? "27" : "28"}`;
        for (const n of [1, 2, 3, 4, 5]) {
          await invokeBackEnd(serve, "create_task", { title: `Batch ${n}`, dueDate: busyDay, priority: 0, tags: [] });
        }
        await invokeBackEnd(serve, "create_task", {
          title: "Water the ferns",
          dueDate: today.key,
          priority: 2,
          tags: [],
        });
        // The notes of the earlier cases were all stored today (UTC): only today's daily note stays,
        // so the day holding it shows it among its first three items at any hour of the day.
        for (const note of await invokeBackEnd(serve, "list_documents", {})) {
          if (note.id !== made.today.id) await invokeBackEnd(serve, "trash_document", { id: note.id });
        }

        await page.goto(`${serve.origin}/calendar`);
        await visible(page.getByText(today.month, { exact: true }));
        const cell = (key) => page.locator(`button[data-day="${key}"]`);
        await visible(cell(today.key).getByText("Water the ferns"));
        await visible(cell(busyDay).getByText("+2 more"));
        assert.equal(
          await cell(busyDay)
            .getByText(/^Batch \d$/)
            .count(),
          3,
        );
        await page.screenshot({ path: join(shots, "calendar.png"), fullPage: true });

        // The note sits on the day it is for, the local day its title names, also when it was
        // stored on the next UTC day (here often the case).
        await visible(cell(today.key).getByText(made.today.title));
        const storedDay = made.today.created_at.slice(0, 10);
        if (storedDay !== today.key && monthOfKey(storedDay) === today.month) {
          assert.equal(await cell(storedDay).getByText(made.today.title).count(), 0);
        }

        await page.goto(`${serve.origin}/calendar`);
        await (await visible(cell(today.key))).click();
        await page.waitForURL(`**/daily?date=${today.key}`);
        await eventually("the calendar's day selected", () => pressedDays(page), [today.key]);
      },
    ],
    [
      "the timeline shows a month filled out with its neighbours' days, a week, and the nearest open tasks",
      async ({ serve, page }) => {
        const today = await localDay(page);
        await page.goto(`${serve.origin}/timeline`);
        await visible(page.getByText(today.month, { exact: true }));
        const busyDay = `${today.key.slice(0, 8)}${today.key.endsWith("-28") ? "27" : "28"}`;
        const day = (key) => page.locator(`[data-day="${key}"]`);
        await visible(day(busyDay).getByLabel("5 items"));
        await visible(day(busyDay).getByText("+2 more"));
        const rows = await page.getByTestId("timeline-row").count();
        assert.ok(rows >= 4 && rows <= 6, `${rows} rows`);
        const firstRow = await page
          .getByTestId("timeline-row")
          .first()
          .locator("[data-day]")
          .evaluateAll((cells) => cells.map((c) => c.dataset.day));
        assert.equal(new Date(`${firstRow[0]}T12:00:00Z`).getUTCDay(), 0, "rows start on a Sunday");
        const upcoming = page.getByRole("region", { name: "Upcoming" }).getByRole("listitem");
        await eventually("five upcoming tasks", () => upcoming.count(), 5);
        await page.screenshot({ path: join(shots, "timeline-month.png"), fullPage: true });

        await page.getByRole("button", { name: "Week" }).click();
        await visible(page.getByText(/^Week of [A-Z][a-z]{2} \d{1,2}$/));
        await eventually("one row of a week", () => page.getByTestId("timeline-row").count(), 1);
        await visible(day(today.key).getByText("Water the ferns"));
        await page.screenshot({ path: join(shots, "timeline-week.png"), fullPage: true });
        await day(today.key).getByRole("button", { name: "Water the ferns" }).click();
        await page.waitForURL("**/tasks");
      },
    ],
    [
      "a daily note made for another day holds that day's date in its first block and sits on that day in the calendar",
      async ({ serve, page }) => {
        // Three days ahead: never the back-end's UTC today, whatever the hour here.
        const ahead = await localDay(page, 3);
        const weekday = new Date(
          Number(ahead.key.slice(0, 4)),
          Number(ahead.key.slice(5, 7)) - 1,
          Number(ahead.key.slice(8, 10)),
        ).toLocaleDateString("en-US", { weekday: "long" });
        await page.goto(`${serve.origin}/daily?date=${ahead.key}`);
        await eventually("the day ahead selected", () => pressedDays(page), [ahead.key]);
        await page.getByRole("button", { name: "Create Entry" }).click();
        await page.waitForURL(/\/documents\/[^/]+$/);
        const id = shownNoteId(page);
        const note = await invokeBackEnd(serve, "get_document", { id });
        assert.equal(note.title, `Daily Note - ${ahead.long}`);
        const firstLine = `${ahead.key} — ${weekday}`;
        await eventually(
          "the first block's date",
          async () => (await invokeBackEnd(serve, "get_document_blocks", { documentId: id }))[0]?.content,
          firstLine,
        );
        await visible(page.getByText(firstLine, { exact: true }));

        await page.goto(`${serve.origin}/calendar`);
        const today = await localDay(page);
        await visible(page.getByText(today.month, { exact: true }));
        if (ahead.month !== today.month) await page.getByRole("button", { name: "Next month" }).click();
        await visible(page.getByText(ahead.month, { exact: true }));
        await visible(page.locator(`button[data-day="${ahead.key}"]`).getByText(note.title));
        await page.screenshot({ path: join(shots, "calendar-day-ahead.png"), fullPage: true });
      },
    ],
  ],
});
