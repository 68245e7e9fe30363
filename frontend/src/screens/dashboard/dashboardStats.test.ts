import { describe, expect, it } from "vitest";
import type { Folder } from "../../backend/records";
import { note, task } from "../../testKit/testRecords";
import { completionRate, dashboardStats, priorityChip } from "./dashboardStats";

const folder = (id: string): Folder => ({
  id,
  name: id,
  parent_id: null,
  icon: null,
  color: null,
  created_at: "2026-01-01T00:00:00Z",
});

describe("dashboardStats", () => {
  it("an empty vault counts nothing", () => {
    expect(dashboardStats([], [], [])).toEqual({
      documents: 0,
      tasks: 0,
      completedTasks: 0,
      folders: 0,
      favourites: 0,
      recentNotes: [],
      upcomingTasks: [],
    });
    expect(completionRate(0, 0)).toEqual({ share: 0, percent: 0 });
  });

  it("counts live notes, favourites, tasks and root folders; lists the newest changes first", () => {
    const notes = [
      note("old", { updated_at: "2025-01-01T10:00:00Z", is_favorite: true }),
      note("offset", { updated_at: "2025-01-03T01:00:00+05:00" }),
      note("new", { updated_at: "2025-01-02T23:00:00Z" }),
      note("trashed", { updated_at: "2025-02-01T00:00:00Z", is_favorite: true, deleted_at: "2025-02-01T00:00:00Z" }),
      ...["a", "b", "c"].map((id) => note(id, { updated_at: "2024-06-01T00:00:00Z" })),
    ];
    const tasks = [task("1", { completed: true }), task("2"), task("3", { due_date: "2025-01-01" }), task("4")];
    const stats = dashboardStats(notes, tasks, [folder("root")]);
    expect([stats.documents, stats.favourites, stats.tasks, stats.completedTasks, stats.folders]).toEqual([
      6, 1, 4, 1, 1,
    ]);
    // 01:00 at UTC+5 on the 3rd is 20:00 UTC on the 2nd: older than 23:00 UTC.
    expect(stats.recentNotes.map((n) => n.id)).toEqual(["new", "offset", "old", "a", "b"]);
    expect(stats.upcomingTasks.map((t) => t.id)).toEqual(["3"]);
    expect(completionRate(stats.completedTasks, stats.tasks).percent).toBe(25);
  });

  it.each([
    [5, "High"],
    [3, "High"],
    [2, "Med"],
    [1, "Low"],
    [0, "Low"],
    [-2, "Low"],
  ])("an upcoming task of priority %i has the chip %s", (priority, text) => {
    expect(priorityChip(priority).text).toBe(text);
  });
});
