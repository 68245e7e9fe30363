import { describe, expect, it } from "vitest";
import { columnOf, dropChange, type ColumnId } from "./kanbanColumns";

describe("columnOf", () => {
  it.each<[boolean, number, ColumnId]>([
    [true, 0, "done"],
    [true, 3, "done"],
    [false, 0, "todo"],
    [false, -1, "todo"],
    [false, 1, "in-progress"],
    [false, 2, "in-progress"],
    [false, 5, "in-progress"],
  ])("completed %s, priority %i: %s", (completed, priority, column) => {
    expect(columnOf({ completed, priority })).toBe(column);
  });
});

describe("dropChange", () => {
  it.each<[string, boolean, number, ColumnId, { completed: boolean; priority: number } | null]>([
    ["a low open task to In Progress", false, 0, "in-progress", { completed: false, priority: 1 }],
    ["a done priority-2 task to In Progress keeps 2", true, 2, "in-progress", { completed: false, priority: 2 }],
    ["an open priority-2 task to To Do", false, 2, "todo", { completed: false, priority: 0 }],
    ["an open priority-2 task to Done keeps 2", false, 2, "done", { completed: true, priority: 2 }],
    ["a done task of priority 3 to To Do", true, 3, "todo", { completed: false, priority: 0 }],
    ["a done task onto Done", true, 1, "done", null],
    ["an open priority-0 task onto To Do", false, 0, "todo", null],
    ["an open priority-3 task onto In Progress", false, 3, "in-progress", null],
  ])("%s", (_what, completed, priority, column, change) => {
    expect(dropChange({ completed, priority }, column)).toEqual(change);
  });
});
