// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Document } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { pathNow, renderAt, resetPage } from "../../testKit/testDom";
import { note } from "../../testKit/testRecords";
import { isoDay } from "../../ui/dates/calendarDay";
import { DailyNotesScreen } from "./DailyNotesScreen";

type Args = Record<string, unknown>;

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

const pressedDay = () =>
  screen.getAllByRole("button", { pressed: true }).map((button) => button.getAttribute("data-day"));

function dailyBackEnd(stored: Document[]) {
  return fakeBridge({
    list_documents: () => stored,
    create_document: ({ title }: Args) => {
      const made = note("made", { title: String(title) });
      stored.unshift(made);
      return made;
    },
    update_document: ({ isDaily }: Args) => {
      stored[0] = { ...stored[0]!, is_daily: Boolean(isDaily), content: "" };
      return stored[0];
    },
  }).install();
}

describe("DailyNotesScreen", () => {
  it.each([
    ["a readable date selects its day", "/daily?date=2025-03-05", "2025-03-05"],
    ["an unreadable date selects today", "/daily?date=abc", isoDay(new Date())],
  ])("%s", async (_what, path, day) => {
    dailyBackEnd([]);
    renderAt(path, <DailyNotesScreen />);
    await waitFor(() => expect(pressedDay()).toEqual([day]));
  });

  it("shows the day's newest matching note and opens it on New Entry without creating one", async () => {
    const bridge = dailyBackEnd([
      note("newer", {
        title: "Thoughts",
        content: "Seen 2025-03-05\nsecond line",
        is_daily: true,
        updated_at: "2025-03-05T15:07:00Z",
      }),
      note("older", { title: "Daily Note - March 5, 2025", is_daily: true }),
    ]);
    renderAt("/daily?date=2025-03-05", <DailyNotesScreen />);
    expect((await screen.findByRole("heading", { name: "Thoughts" })).tagName).toBe("H2");
    expect(screen.getByText(/second line/).textContent).toBe("Seen 2025-03-05\nsecond line");
    fireEvent.click(screen.getByRole("button", { name: "New Entry" }));
    await waitFor(() => expect(pathNow()).toBe("/documents/newer"));
    expect(bridge.names()).not.toContain("create_document");
  });

  it("makes a missing day's note from the daily template, marks it daily and opens it", async () => {
    const bridge = dailyBackEnd([]);
    renderAt("/daily?date=2025-03-05", <DailyNotesScreen />);
    fireEvent.click(await screen.findByRole("button", { name: "Create Entry" }));
    await waitFor(() => expect(pathNow()).toBe("/documents/made"));
    expect(bridge.calls.filter((c) => c.name !== "list_documents")).toEqual([
      {
        name: "create_document",
        args: { title: "Daily Note - March 5, 2025", folderId: null, templateId: "daily", day: "2025-03-05" },
      },
      {
        name: "update_document",
        args: { id: "made", title: "Daily Note - March 5, 2025", content: "", isDaily: true },
      },
    ]);
  });

  it("a failed create is logged and the screen stays", async () => {
    fakeBridge({
      list_documents: [],
      create_document: () => {
        throw "Failed to create document: disk full";
      },
    }).install();
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    renderAt("/daily?date=2025-03-05", <DailyNotesScreen />);
    fireEvent.click(await screen.findByRole("button", { name: "Create Entry" }));
    await waitFor(() =>
      expect(logged).toHaveBeenCalledWith("Failed to create daily note:", "Failed to create document: disk full"),
    );
    expect(pathNow()).toBe("/daily");
    expect(screen.getByText("No entry for this day")).toBeTruthy();
  });

  it("the arrows move a week and every change of day loads the notes again", async () => {
    const bridge = dailyBackEnd([]);
    renderAt("/daily?date=2025-03-05", <DailyNotesScreen />);
    await waitFor(() => expect(pressedDay()).toEqual(["2025-03-05"]));
    fireEvent.click(screen.getByRole("button", { name: "Next week" }));
    await waitFor(() => expect(pressedDay()).toEqual(["2025-03-12"]));
    fireEvent.click(screen.getByRole("button", { name: "Previous week" }));
    fireEvent.click(screen.getByRole("button", { name: "Previous week" }));
    await waitFor(() => expect(pressedDay()).toEqual(["2025-02-26"]));
    // The month heading (the day buttons name their month too, for screen readers).
    expect(screen.getByText("February 2025", { selector: "p" })).toBeTruthy();
    // Each change of day asks again; the two asks made at once share one read.
    await waitFor(() => expect(bridge.names().filter((n) => n === "list_documents")).toHaveLength(3));
  });
});
