// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { ActivityDay, WritingActivity } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { WritingActivityCard } from "./WritingActivityCard";

afterEach(resetPage);

const day = (text: string, notes = 0): ActivityDay => ({ day: text, notes });

/** Three weeks from Monday 24 February 2025 up to Friday 14 March, with a few written days. */
const activity: WritingActivity = {
  days: [
    ...["24", "25", "26", "27", "28"].map((d) => day(`2025-02-${d}`)),
    ...["01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14"].map((d) =>
      day(`2025-03-${d}`),
    ),
  ].map((d) => ({ ...d, notes: { "2025-02-26": 2, "2025-03-05": 4, "2025-03-12": 6, "2025-03-14": 8 }[d.day] ?? 0 })),
  current_streak: 1,
  longest_streak: 4,
  today: 8,
  busiest: 8,
  weeks: 3,
};

const level = (key: string) => screen.getByLabelText(new RegExp(`^${key}: `)).getAttribute("data-level");

describe("WritingActivityCard", () => {
  it("draws the weeks as columns with their heat levels, the streaks and today's count", async () => {
    let answer: (value: WritingActivity) => void = () => undefined;
    const bridge = fakeBridge({ get_writing_activity: () => new Promise((done) => (answer = done)) }).install();
    renderAt("/dashboard", <WritingActivityCard />);
    expect(screen.getByTestId("streak-line").textContent).toBe("Loading…");
    await waitFor(() => expect(bridge.calls).toHaveLength(1));
    answer(activity);
    await waitFor(() =>
      expect(screen.getByTestId("streak-line").textContent).toBe("1 day in a row · best 4 · busiest day 8 notes"),
    );
    expect(bridge.calls).toEqual([{ name: "get_writing_activity", args: { weeks: 26 } }]);
    expect(["2025-02-26", "2025-03-05", "2025-03-12", "2025-03-14", "2025-03-13"].map(level)).toEqual([
      "1",
      "2",
      "3",
      "4",
      "0",
    ]);
    expect(screen.getByLabelText("2025-03-13: 0 notes").getAttribute("title")).toBe("2025-03-13 · nothing written");
    expect(screen.getByLabelText("2025-03-14: 8 notes").getAttribute("title")).toBe("2025-03-14 · 8 notes");
    expect(screen.getByText("Feb")).toBeTruthy();
    expect(screen.getByText("Mar")).toBeTruthy();
    expect(screen.getByText("8 notes worked on today.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "6M" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("where no day has more than one note every written day is level 2 and the busiest part is left out", async () => {
    const single = {
      ...activity,
      days: [day("2025-03-10", 1), day("2025-03-11")],
      busiest: 1,
      current_streak: 0,
      today: 0,
    };
    fakeBridge({ get_writing_activity: single }).install();
    renderAt("/dashboard", <WritingActivityCard />);
    await waitFor(() => expect(screen.getByTestId("streak-line").textContent).toBe("No streak today · best 4 days"));
    expect([level("2025-03-10"), level("2025-03-11")]).toEqual(["2", "0"]);
    expect(screen.getByText("Nothing written today yet.")).toBeTruthy();
  });

  it("a failure shows its message in place of the grid; another window loads again", async () => {
    let fail = true;
    const bridge = fakeBridge({
      get_writing_activity: () => {
        if (fail) throw "Could not read your writing activity: disk I/O error";
        return activity;
      },
    }).install();
    renderAt("/dashboard", <WritingActivityCard />);
    expect((await screen.findByRole("alert")).textContent).toBe("Could not read your writing activity: disk I/O error");
    expect(screen.queryByLabelText(/^2025-03-14: /)).toBeNull();
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "1Y" }));
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
    expect(level("2025-03-14")).toBe("4");
    expect(bridge.calls.map((c) => c.args)).toEqual([{ weeks: 26 }, { weeks: 53 }]);
    expect(screen.getByRole("button", { name: "1Y" }).getAttribute("aria-pressed")).toBe("true");
  });
});
