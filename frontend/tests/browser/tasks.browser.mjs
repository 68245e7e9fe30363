// The task screens over the real back-end, in a time zone 14 hours ahead of
// UTC: adding tasks with priorities and due dates, ticking and deleting them,
// and moving cards across the kanban board (with the drops that change
// nothing sending nothing).
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, localDayKey, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-47";
const PASSWORD = "Plans-Every-Day-2026";

const storedTask = async (serve, title) =>
  (await invokeBackEnd(serve, "list_tasks", {})).find((task) => task.title === title);
const row = (page, title) => page.getByRole("listitem", { name: title, exact: true });
const column = (page, name) => page.getByRole("region", { name, exact: true });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900, timezoneId: "Pacific/Kiritimati", locale: "en-US" },
  acceptDialogs: true,
  prepare({ page }) {
    const updates = [];
    page.on("request", (request) => {
      if (request.url().endsWith("/ipc/update_task")) updates.push(JSON.parse(request.postData() ?? "{}"));
    });
    return { updates };
  },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "tasks are added with their priority and due date; one due yesterday and one due today are overdue",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/tasks`);
        await visible(page.getByText("No tasks yet"));
        const yesterday = await localDayKey(page, -1);
        const today = await localDayKey(page);
        const cases = [
          { title: "File the tax return", priority: "3", due: yesterday, badge: "🔴 High", overdue: true },
          { title: "Call the plumber", priority: "1", due: today, badge: "🟡 Low", overdue: true },
          { title: "Read a chapter", priority: "0", due: "", badge: "⚪ None", overdue: false },
        ];
        for (const { title, priority, due } of cases) {
          await page.getByRole("button", { name: "New Task" }).click();
          await (await visible(page.getByLabel("Task title"))).fill(title);
          await page.getByLabel("Priority").selectOption(priority);
          if (due) await page.getByLabel("Due date").fill(due);
          await page.getByRole("button", { name: "Add Task" }).click();
          await visible(row(page, title));
        }
        for (const { title, priority, due, badge, overdue } of cases) {
          const stored = await storedTask(serve, title);
          assert.deepEqual(
            [stored.priority, stored.due_date, stored.completed],
            [Number(priority), due || null, false],
            title,
          );
          await visible(row(page, title).getByText(badge, { exact: true }));
          const shownDue = await page.evaluate(
            (text) => (text ? new Date(`${text}T00:00:00`).toLocaleDateString() : null),
            due,
          );
          await eventually(
            `the due date of "${title}" and whether it is overdue`,
            async () => ({
              due: (await row(page, title).getByTestId("due-date").count())
                ? await row(page, title).getByTestId("due-date").textContent()
                : null,
              overdue: (await row(page, title).getByLabel("Overdue").count()) > 0,
            }),
            { due: shownDue, overdue },
          );
        }
        await visible(page.getByText("3 active · 0 completed"));
        await page.screenshot({ path: join(shots, "tasks.png"), fullPage: true });
      },
    ],
    [
      "a ticked task is stored done, leaves the Active list and is deleted after the question",
      async ({ serve, page, dialogs }) => {
        await page.getByRole("button", { name: 'Mark "Call the plumber" as done' }).click();
        await eventually(
          "the task stored done",
          async () => (await storedTask(serve, "Call the plumber"))?.completed,
          true,
        );
        await visible(page.getByText("2 active · 1 completed"));
        await page.getByRole("button", { name: "Active" }).click();
        await eventually("the done task gone from Active", () => row(page, "Call the plumber").count(), 0);
        await page.getByRole("button", { name: "Completed" }).click();
        await visible(row(page, "Call the plumber"));
        await page.getByRole("button", { name: "✨ All" }).click();
        const doomed = await visible(row(page, "Read a chapter"));
        await doomed.hover();
        await page.getByRole("button", { name: 'Delete "Read a chapter"' }).click();
        await eventually("the deleted task gone", () => row(page, "Read a chapter").count(), 0);
        assert.equal(await storedTask(serve, "Read a chapter"), undefined);
        assert.deepEqual(dialogs, ["Delete this task?"]);
      },
    ],
    [
      "cards dragged across the board change state and priority; drops that change nothing send nothing",
      async ({ serve, page, updates }) => {
        // On the board: "File the tax return" (open, 3) and "Call the plumber" (done, 1).
        const low = await invokeBackEnd(serve, "create_task", {
          title: "Sweep the porch",
          priority: 0,
          tags: ["home"],
        });
        // Only the board's own updates count here.
        updates.length = 0;
        await page.goto(`${serve.origin}/kanban`);
        await visible(page.getByText("3 tasks across 3 columns"));
        const placed = () =>
          Promise.all(
            ["To Do", "In Progress", "Done"].map(async (name) =>
              (
                await column(page, name)
                  .getByRole("listitem")
                  .evaluateAll((items) => items.map((item) => item.getAttribute("aria-label")))
              ).sort(),
            ),
          );
        await eventually("the cards in their columns", placed, [
          ["Sweep the porch"],
          ["File the tax return"],
          ["Call the plumber"],
        ]);

        const moves = [
          { card: "Sweep the porch", to: "In Progress", sent: { id: low.id, completed: false, priority: 1 } },
          { card: "Call the plumber", to: "In Progress", sent: { completed: false, priority: 1 } },
          { card: "File the tax return", to: "To Do", sent: { completed: false, priority: 0 } },
          { card: "Sweep the porch", to: "Done", sent: { completed: true, priority: 1 } },
        ];
        for (const { card, to, sent } of moves) {
          await row(page, card).dragTo(column(page, to));
          await eventually(
            `"${card}" stored as dropped on ${to}`,
            async () => {
              const stored = await storedTask(serve, card);
              return { completed: stored.completed, priority: stored.priority };
            },
            { completed: sent.completed, priority: sent.priority },
          );
          await visible(column(page, to).getByRole("listitem", { name: card, exact: true }));
        }
        assert.equal(updates.length, moves.length);
        assert.deepEqual(updates[0], moves[0].sent);

        // Dropped where they already are: a done card on Done, an open priority-0 card on To Do.
        for (const [card, to] of [
          ["Sweep the porch", "Done"],
          ["File the tax return", "To Do"],
        ]) {
          await row(page, card).dragTo(column(page, to));
        }
        // One real move after them: the page sends in order, so a stray update would come first.
        await row(page, "Call the plumber").dragTo(column(page, "Done"));
        await eventually(
          "the last move stored",
          async () => (await storedTask(serve, "Call the plumber"))?.completed,
          true,
        );
        assert.equal(updates.length, moves.length + 1, "only the last drop sent an update");
        assert.deepEqual(updates.at(-1), {
          id: (await storedTask(serve, "Call the plumber")).id,
          completed: true,
          priority: 1,
        });
        await eventually("the cards where they were dropped", placed, [
          ["File the tax return"],
          [],
          ["Call the plumber", "Sweep the porch"],
        ]);
        await visible(column(page, "In Progress").getByText("No tasks yet"));
        await page.screenshot({ path: join(shots, "kanban.png"), fullPage: true });
      },
    ],
  ],
});
