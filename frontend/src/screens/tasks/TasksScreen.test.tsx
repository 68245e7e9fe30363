// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Task } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { task } from "../../testKit/testRecords";
import { FOCUS_SEARCH_FRAMES } from "../../ui/focusWhenShown";
import { TasksScreen } from "./TasksScreen";

type Args = Record<string, unknown>;

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

/** A back-end holding tasks in memory, answering the task commands as the real one does. */
function taskBackEnd(stored: Task[]) {
  let next = 0;
  return fakeBridge({
    list_tasks: ({ completed }: Args) => stored.filter((t) => completed === undefined || t.completed === completed),
    create_task: (args: Args) => {
      const made = task(`new-${(next += 1)}`, {
        title: String(args.title),
        description: (args.description as string | null) ?? null,
        due_date: (args.dueDate as string | null) ?? null,
        priority: Number(args.priority),
      });
      stored.unshift(made);
      return made;
    },
    update_task: ({ id, completed }: Args) => {
      const found = stored.find((t) => t.id === id);
      if (found) found.completed = Boolean(completed);
      return null;
    },
    delete_task: ({ id }: Args) => {
      stored.splice(
        stored.findIndex((t) => t.id === id),
        1,
      );
      return null;
    },
  }).install();
}

const titleField = () => screen.getByLabelText("Task title") as HTMLInputElement;
const descriptionField = () => screen.getByLabelText("Task description") as HTMLTextAreaElement;

describe("TasksScreen", () => {
  it.each([
    ["an empty description is sent as null", "", null],
    ["a description of blanks is sent as typed", "   ", "   "],
  ])("%s; the title is trimmed and the form closes empty", async (_what, description, sent) => {
    const bridge = taskBackEnd([]);
    renderAt("/tasks", <TasksScreen />);
    fireEvent.click(await screen.findByRole("button", { name: "Create your first task" }));
    fireEvent.change(titleField(), { target: { value: "  Water the plants " } });
    fireEvent.change(descriptionField(), { target: { value: description } });
    fireEvent.change(screen.getByLabelText("Priority"), { target: { value: "2" } });
    fireEvent.keyDown(titleField(), { key: "Enter" });
    await screen.findByText("Water the plants");
    expect(bridge.calls.find((c) => c.name === "create_task")?.args).toEqual({
      title: "Water the plants",
      description: sent,
      dueDate: null,
      documentId: null,
      priority: 2,
      tags: [],
    });
    expect(screen.queryByLabelText("Task title")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "New Task" }));
    expect(titleField().value).toBe("");
  });

  it("a blank title adds nothing; Escape closes the form and keeps what was typed", async () => {
    const bridge = taskBackEnd([]);
    renderAt("/tasks", <TasksScreen />);
    fireEvent.click(await screen.findByRole("button", { name: "New Task" }));
    expect(document.activeElement).toBe(titleField());
    fireEvent.change(titleField(), { target: { value: "   " } });
    fireEvent.click(screen.getByRole("button", { name: "Add Task" }));
    fireEvent.change(descriptionField(), { target: { value: "kept" } });
    fireEvent.change(titleField(), { target: { value: "Half typed" } });
    fireEvent.keyDown(titleField(), { key: "Escape" });
    expect(screen.queryByLabelText("Task title")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "New Task" }));
    expect([titleField().value, descriptionField().value]).toEqual(["Half typed", "kept"]);
    expect(bridge.names()).not.toContain("create_task");
  });

  it("a failed create keeps the form open with its values", async () => {
    const bridge = fakeBridge({
      list_tasks: [],
      create_task: () => {
        throw "Failed to create task: disk full";
      },
    }).install();
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderAt("/tasks", <TasksScreen />);
    fireEvent.click(await screen.findByRole("button", { name: "New Task" }));
    fireEvent.change(titleField(), { target: { value: "Stays" } });
    fireEvent.click(screen.getByRole("button", { name: "Add Task" }));
    await waitFor(() =>
      expect(logged).toHaveBeenCalledWith("Failed to create task:", "Failed to create task: disk full"),
    );
    expect(titleField().value).toBe("Stays");
    expect(bridge.names().filter((name) => name === "list_tasks")).toHaveLength(1);
  });

  it("under Active a ticked task leaves the list after the reload; the counts come from the loaded list", async () => {
    const bridge = taskBackEnd([task("a", { title: "Open one" }), task("b", { title: "Done one", completed: true })]);
    renderAt("/tasks", <TasksScreen />);
    await screen.findByText("Done one");
    expect(screen.getByTestId("task-counts").textContent).toBe("1 active · 1 completed");
    fireEvent.click(screen.getByRole("button", { name: "Active" }));
    await waitFor(() => expect(screen.queryByText("Done one")).toBeNull());
    expect(screen.getByTestId("task-counts").textContent).toBe("1 active · 0 completed");
    fireEvent.click(screen.getByRole("button", { name: 'Mark "Open one" as done' }));
    await screen.findByText("No tasks yet");
    expect(bridge.calls.filter((c) => c.name !== "list_tasks")).toEqual([
      { name: "update_task", args: { id: "a", completed: true } },
    ]);
    expect(bridge.calls.filter((c) => c.name === "list_tasks").map((c) => c.args)).toEqual([
      {},
      { completed: false },
      { completed: false },
    ]);
  });

  it("a task added under Completed, which the list read again leaves out, leaves the keys with New Task at once", async () => {
    taskBackEnd([task("b", { title: "Done one", completed: true })]);
    renderAt("/tasks", <TasksScreen />);
    fireEvent.click(screen.getByRole("button", { name: "Completed" }));
    await screen.findByText("Done one");
    const newTask = screen.getByRole("button", { name: "New Task" });
    fireEvent.click(newTask);
    fireEvent.change(titleField(), { target: { value: "Not done yet" } });
    // Frames counted from the press on: the keys must not wait out the search for a row that never comes.
    let frames = 0;
    let counting = true;
    const count = () => {
      frames += 1;
      if (counting) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
    fireEvent.keyDown(titleField(), { key: "Enter" });
    await waitFor(() => expect(document.activeElement).toBe(newTask));
    counting = false;
    expect(frames).toBeLessThan(FOCUS_SEARCH_FRAMES / 2);
    expect(screen.queryByText("Not done yet")).toBeNull();
  });

  it("deletes only after the confirmation", async () => {
    const bridge = taskBackEnd([task("a", { title: "Keep me" })]);
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    renderAt("/tasks", <TasksScreen />);
    const row = await screen.findByRole("listitem", { name: "Keep me" });
    fireEvent.click(within(row).getByRole("button", { name: 'Delete "Keep me"' }));
    expect(bridge.names()).not.toContain("delete_task");
    fireEvent.click(within(row).getByRole("button", { name: 'Delete "Keep me"' }));
    await screen.findByText("No tasks yet");
    expect(confirm).toHaveBeenCalledWith("Delete this task?");
    expect(bridge.calls.filter((c) => c.name === "delete_task")).toEqual([{ name: "delete_task", args: { id: "a" } }]);
  });
});
