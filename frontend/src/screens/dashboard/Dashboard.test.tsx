// @vitest-environment jsdom
// Fourteen hours ahead of UTC: at 11:30 UTC on 13 March it is already 14 March here.
process.env.TZ = "Pacific/Kiritimati";
import { screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { WritingActivity } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { note, task } from "../../testKit/testRecords";
import { Dashboard } from "./Dashboard";

const quiet: WritingActivity = { days: [], current_streak: 0, longest_streak: 0, today: 0, busiest: 0, weeks: 26 };

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2025-03-13T11:30:00Z"));
});
afterEach(() => {
  resetPage();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const counter = (label: string) =>
  within(screen.getByRole("group", { name: label })).getByTestId("counter").textContent;
const counters = () => ["Total Documents", "Total Tasks", "Completed Tasks", "Folders", "Favorites"].map(counter);

describe("Dashboard", () => {
  it("an empty vault: every counter 0, an empty ring at 0 %, the empty lists, no section of this day", async () => {
    const bridge = fakeBridge({
      list_documents: [],
      list_tasks: [],
      list_folders: [],
      list_on_this_day: [],
      get_writing_activity: quiet,
    }).install();
    renderAt("/dashboard", <Dashboard />);
    await waitFor(() => expect(bridge.names()).toContain("list_on_this_day"));
    expect(counters()).toEqual(["0", "0", "0", "0", "0"]);
    expect(screen.getByTestId("ring-label").textContent).toBe("0%");
    expect(screen.getByTestId("ring-arc").getAttribute("stroke-dasharray")?.startsWith("0 ")).toBe(true);
    expect(screen.getByText("No documents yet")).toBeTruthy();
    expect(screen.getByText("No upcoming tasks")).toBeTruthy();
    expect(screen.queryByRole("region", { name: "On this day" })).toBeNull();
  });

  it("asks for this local day in earlier years and counts from the lists", async () => {
    const bridge = fakeBridge({
      list_documents: [note("a", { is_favorite: true, title: "" }), note("b")],
      list_tasks: [
        task("1", { completed: true, due_date: "2025-03-01" }),
        task("2", { due_date: "2025-03-20", priority: 3, title: "Ship it" }),
        task("3"),
        task("4"),
      ],
      list_folders: [{ id: "f", name: "Root", parent_id: null, icon: null, color: null, created_at: "" }],
      list_on_this_day: [note("old", { title: "A year ago", created_at: "2024-03-14T08:00:00Z" })],
      get_writing_activity: quiet,
    }).install();
    renderAt("/dashboard", <Dashboard />);
    const earlier = await screen.findByRole("region", { name: "On this day" });
    expect(bridge.calls.find((c) => c.name === "list_on_this_day")?.args).toEqual({ month: 3, day: 14 });
    expect(within(earlier).getByText("March 14")).toBeTruthy();
    expect(
      within(earlier)
        .getByRole("link", { name: /A year ago/ })
        .getAttribute("href"),
    ).toBe("/documents/old");
    expect(within(earlier).getByText("Mar 14, 2024")).toBeTruthy();
    expect(counters()).toEqual(["2", "4", "1", "1", "1"]);
    expect(screen.getByTestId("ring-label").textContent).toBe("25%");
    const upcoming = screen.getByRole("region", { name: "Upcoming Tasks" });
    expect(
      within(upcoming)
        .getAllByRole("listitem")
        .map((item) => item.textContent),
    ).toEqual([`Ship it${new Date(2025, 2, 20).toLocaleDateString()}High`]);
    expect(within(screen.getByRole("region", { name: "Recent Documents" })).getByText("Untitled")).toBeTruthy();
  });

  it("one failed list keeps every counter at 0 and shows nothing of this day", async () => {
    fakeBridge({
      list_documents: [note("a")],
      list_tasks: [task("1")],
      list_folders: [],
      list_on_this_day: () => {
        throw "Failed to load this day in history: locked";
      },
      get_writing_activity: quiet,
    }).install();
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderAt("/dashboard", <Dashboard />);
    await waitFor(() =>
      expect(logged).toHaveBeenCalledWith("Failed to load stats:", "Failed to load this day in history: locked"),
    );
    expect(counters()).toEqual(["0", "0", "0", "0", "0"]);
    expect(screen.queryByRole("region", { name: "On this day" })).toBeNull();
  });
});
