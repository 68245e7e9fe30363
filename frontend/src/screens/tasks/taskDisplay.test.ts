// Far from UTC, so that a local calendar day and the UTC day differ for much of the day.
process.env.TZ = "Pacific/Kiritimati";
import { describe, expect, it } from "vitest";
import { task } from "../../testKit/testRecords";
import { isOverdue, priorityBadge, upcomingTasks } from "./taskDisplay";

describe("priorityBadge", () => {
  it.each([
    [5, "🔴 High"],
    [3, "🔴 High"],
    [2, "🟠 Medium"],
    [1, "🟡 Low"],
    [0, "⚪ None"],
    [-1, "⚪ None"],
  ])("priority %i reads %s", (priority, text) => {
    expect(priorityBadge(priority).text).toBe(text);
  });
});

describe("isOverdue", () => {
  // 00:30 local on 14 March 2025 at UTC+14 is still 13 March in UTC.
  const now = new Date(2025, 2, 14, 0, 30);
  it.each([
    ["2025-03-13", true],
    ["2025-03-14", true],
    ["2025-03-15", false],
    ["2025-02-30", false],
    [null, false],
  ])("due %s: %s", (due, overdue) => {
    expect(isOverdue({ due_date: due }, now)).toBe(overdue);
  });

  it("a task due today is overdue from local midnight of that day", () => {
    expect(isOverdue({ due_date: "2025-03-14" }, new Date(2025, 2, 14, 0, 0, 0, 1))).toBe(true);
    expect(isOverdue({ due_date: "2025-03-14" }, new Date(2025, 2, 13, 23, 59, 59, 999))).toBe(false);
  });
});

describe("upcomingTasks", () => {
  it("keeps open tasks with a due date, soonest first, five at most", () => {
    const tasks = [
      task("none", { due_date: null }),
      task("done", { due_date: "2025-01-01", completed: true }),
      ...["2025-06-01", "2025-03-01", "2025-05-01", "2025-04-01", "2025-02-01", "2025-07-01"].map((due) =>
        task(due, { due_date: due }),
      ),
    ];
    expect(upcomingTasks(tasks).map((task) => task.id)).toEqual([
      "2025-02-01",
      "2025-03-01",
      "2025-04-01",
      "2025-05-01",
      "2025-06-01",
    ]);
  });
});
