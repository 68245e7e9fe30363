// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { task } from "../../testKit/testRecords";
import { KanbanScreen } from "./KanbanScreen";

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

/** Drag data as a browser hands it over; `carried` is what the drop reads back. */
const dataTransfer = (carried: string) => ({
  setData: vi.fn(),
  getData: () => carried,
  effectAllowed: "",
  dropEffect: "",
});

describe("KanbanScreen", () => {
  it("a drop whose drag data is empty moves the card it remembers", async () => {
    const bridge = fakeBridge({
      list_tasks: [task("a", { title: "Sweep", priority: 0 })],
      update_task: null,
    }).install();
    renderAt("/kanban", <KanbanScreen />);
    const card = await screen.findByRole("listitem", { name: "Sweep" });
    const transfer = dataTransfer("");
    fireEvent.dragStart(card, { dataTransfer: transfer });
    expect(transfer.setData).toHaveBeenCalledWith("text/plain", "a");
    fireEvent.dragOver(screen.getByRole("region", { name: "Done" }), { dataTransfer: transfer });
    fireEvent.drop(screen.getByRole("region", { name: "Done" }), { dataTransfer: transfer });
    await waitFor(() =>
      expect(bridge.calls.filter((c) => c.name === "update_task")).toEqual([
        { name: "update_task", args: { id: "a", completed: true, priority: 0 } },
      ]),
    );
  });

  it("a refused move is logged and the card stays where it was", async () => {
    const bridge = fakeBridge({
      list_tasks: [task("a", { title: "Sweep", priority: 0 })],
      update_task: () => {
        throw "Failed to update task: locked";
      },
    }).install();
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderAt("/kanban", <KanbanScreen />);
    await screen.findByRole("listitem", { name: "Sweep" });
    fireEvent.drop(screen.getByRole("region", { name: "In Progress" }), { dataTransfer: dataTransfer("a") });
    await waitFor(() => expect(logged).toHaveBeenCalledWith("Failed to move task:", "Failed to update task: locked"));
    expect(within(screen.getByRole("region", { name: "To Do" })).getByRole("listitem", { name: "Sweep" })).toBeTruthy();
    expect(bridge.names().filter((name) => name === "list_tasks")).toHaveLength(1);
  });

  it("the check button flips only completion; delete goes at once; both reload", async () => {
    const bridge = fakeBridge({
      list_tasks: [task("a", { title: "Sweep", priority: 2, completed: true })],
      update_task: null,
      delete_task: null,
    }).install();
    renderAt("/kanban", <KanbanScreen />);
    fireEvent.click(await screen.findByRole("button", { name: 'Mark "Sweep" as not done' }));
    fireEvent.click(screen.getByRole("button", { name: 'Delete "Sweep"' }));
    await waitFor(() => expect(bridge.names().filter((name) => name === "list_tasks")).toHaveLength(3));
    expect(bridge.calls.filter((c) => c.name !== "list_tasks")).toEqual([
      { name: "update_task", args: { id: "a", completed: false } },
      { name: "delete_task", args: { id: "a" } },
    ]);
  });
});
