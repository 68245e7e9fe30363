import { describe, expect, it } from "vitest";
import { note } from "../../testKit/testRecords";
import { bulkDoneMessage, keepShown, shownNotes, toggleAll, toggleOne } from "./noteSelection";

const notes = [
  note("a", { title: "Alpha plan", folder_id: "f1", updated_at: "2026-01-02T10:00:00Z" }),
  note("b", { title: "", folder_id: null, updated_at: "2026-01-03T10:00:00+02:00" }),
  note("c", { title: "Beta PLAN", folder_id: "f2", updated_at: "2026-01-03T09:00:00Z" }),
  note("d", { title: "Gamma", folder_id: "f1", updated_at: "2026-01-01T00:00:00Z" }),
];
const ids = (list: readonly { id: string }[]) => list.map((entry) => entry.id);

describe("shownNotes", () => {
  it.each([
    ["", "", ["c", "b", "a", "d"]],
    ["  plan ", "", ["c", "a"]],
    ["untitled", "", ["b"]],
    ["", "f1", ["a", "d"]],
    ["plan", "f1", ["a"]],
    ["", "gone", []],
  ])("title %j in folder %j", (title, folder, expected) => {
    expect(ids(shownNotes(notes, title, folder))).toEqual(expected);
  });
});

describe("the selection", () => {
  it("drops what a filter hides and keeps the order chosen", () => {
    const selection = ["d", "a", "c"];
    expect(keepShown(selection, shownNotes(notes, "", "f1"))).toEqual(["d", "a"]);
    expect(keepShown(selection, notes)).toBe(selection);
  });

  it("select all takes exactly the shown notes; with all of them chosen it clears", () => {
    const shown = shownNotes(notes, "plan", "");
    expect(toggleAll(["d"], shown)).toEqual(["c", "a"]);
    expect(toggleAll(["a", "c", "d"], shown)).toEqual([]);
    expect(toggleAll([], [])).toEqual([]);
  });

  it("a row's button adds or removes its note", () => {
    expect(toggleOne(["a"], "b")).toEqual(["a", "b"]);
    expect(toggleOne(["a", "b"], "a")).toEqual(["b"]);
  });
});

describe("bulkDoneMessage", () => {
  it.each([
    ["move", 1, "Moved 1 note."],
    ["tag", 3, "Tagged 3 notes."],
    ["untag", 0, "Untagged 0 notes."],
    ["trash", 2, "Moved 2 notes to the trash."],
  ] as const)("%s %i", (action, changed, text) => {
    expect(bulkDoneMessage(action, changed)).toBe(text);
  });
});
