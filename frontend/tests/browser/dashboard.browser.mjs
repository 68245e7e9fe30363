// The dashboard over the real back-end, five and a half hours ahead of UTC:
// its counters from the lists the back-end answers, the ring of tasks done,
// the nearest open tasks, this day in earlier years, and the writing
// activity with its windows.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-69";
const PASSWORD = "Looks-At-Everything-2026";

const counter = (page, label) =>
  page.getByRole("group", { name: label, exact: true }).getByTestId("counter").textContent();
const counters = (page) =>
  Promise.all(
    ["Total Documents", "Total Tasks", "Completed Tasks", "Folders", "Favorites"].map((label) => counter(page, label)),
  );
const activity = (page) => page.getByRole("region", { name: "Writing activity" });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900, timezoneId: "Asia/Kolkata", locale: "en-US" },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "an empty vault: every counter 0, the ring at 0 %, the empty lists and no writing yet",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByText("No documents yet"));
        await visible(page.getByText("No upcoming tasks"));
        assert.deepEqual(await counters(page), ["0", "0", "0", "0", "0"]);
        await visible(page.getByTestId("ring-label").getByText("0%", { exact: true }));
        await visible(activity(page).getByText("No writing yet"));
        assert.equal(await page.getByRole("region", { name: "On this day" }).count(), 0);
      },
    ],
    [
      "the counters, the ring, the nearest open tasks and the notes of this day come from the vault",
      async ({ serve, page }) => {
        const root = await invokeBackEnd(serve, "create_folder", { name: "Work" });
        await invokeBackEnd(serve, "create_folder", { name: "Inside work", parentId: root.id });
        const notes = [];
        for (const title of ["Plan", "Diary", "Ideas"])
          notes.push(await invokeBackEnd(serve, "create_document", { title, templateId: "blank" }));
        await invokeBackEnd(serve, "update_document", { id: notes[1].id, isFavorite: true });
        const tasks = [
          { title: "Done already", dueDate: "2030-01-01", priority: 3 },
          { title: "Soon", dueDate: "2030-02-01", priority: 3 },
          { title: "Later", dueDate: "2030-03-01", priority: 2 },
          { title: "Someday", priority: 1 },
        ];
        for (const fields of tasks) await invokeBackEnd(serve, "create_task", { ...fields, tags: [] });
        const done = (await invokeBackEnd(serve, "list_tasks", {})).find((task) => task.title === "Done already");
        await invokeBackEnd(serve, "update_task", { id: done.id, completed: true });

        await page.goto(`${serve.origin}/dashboard`);
        await eventually("the counters", () => counters(page), ["3", "4", "1", "1", "1"]);
        await visible(page.getByTestId("ring-label").getByText("25%", { exact: true }));
        const upcoming = page.getByRole("region", { name: "Upcoming Tasks" }).getByRole("listitem");
        const dueText = await page.evaluate(() =>
          [new Date(2030, 1, 1), new Date(2030, 2, 1)].map((day) => day.toLocaleDateString()),
        );
        await eventually("the nearest open tasks", () => upcoming.allTextContents(), [
          `Soon${dueText[0]}High`,
          `Later${dueText[1]}Med`,
        ]);
        const recent = page.getByRole("region", { name: "Recent Documents" }).getByRole("listitem");
        await eventually("the notes, latest change first", () => recent.count(), 3);
        assert.match(await recent.first().textContent(), /^Diary/);

        // Notes made today are of this day when their stored UTC date has the local month and day.
        const local = await page.evaluate(() => {
          const now = new Date();
          return {
            month: now.getMonth() + 1,
            day: now.getDate(),
            heading: now.toLocaleDateString("en-US", { month: "long", day: "numeric" }),
          };
        });
        const stored = notes[0].created_at;
        const ofThisDay = Number(stored.slice(5, 7)) === local.month && Number(stored.slice(8, 10)) === local.day;
        const section = page.getByRole("region", { name: "On this day" });
        if (ofThisDay) {
          await visible(section.getByText(local.heading, { exact: true }));
          await eventually("the notes of this day", () => section.getByRole("listitem").count(), 3);
        } else {
          assert.equal(await section.count(), 0);
        }
        await page.screenshot({ path: join(shots, "dashboard.png"), fullPage: true });
        await (await visible(page.getByRole("region", { name: "Productivity Overview" }))).scrollIntoViewIfNeeded();
        await page.screenshot({ path: join(shots, "dashboard-lower.png") });
      },
    ],
    [
      "the writing activity shows today's notes at the top level and follows the chosen window",
      async ({ page }) => {
        const card = activity(page);
        await visible(card.getByText("1 day in a row · best 1 · busiest day 3 notes"));
        await visible(card.getByText("3 notes worked on today."));
        const utcToday = new Date().toISOString().slice(0, 10);
        const todaySquare = card.getByLabel(`${utcToday}: 3 notes`, { exact: true });
        await eventually("today's square at the busiest level", () => todaySquare.getAttribute("data-level"), "4");
        assert.equal(await card.getByRole("button", { name: "6M" }).getAttribute("aria-pressed"), "true");
        const squares = card.getByRole("img");
        const sixMonths = await squares.count();
        await card.getByRole("button", { name: "3M" }).click();
        await eventually("thirteen weeks of squares", () => squares.count(), sixMonths - 13 * 7);
        await card.getByRole("button", { name: "1Y" }).click();
        await eventually("a year of squares", () => squares.count(), sixMonths + 27 * 7);
        await visible(todaySquare);
      },
    ],
  ],
});
