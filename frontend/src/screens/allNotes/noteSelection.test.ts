import { describe, expect, it } from "vitest";
import { note } from "../../testKit/testRecords";
import { noteListViews } from "../../stores/noteListViews";
import {
  bulkDoneMessage,
  keepShown,
  noteMatches,
  shownNotes,
  toggleAll,
  toggleOne,
  type NoteMatches,
} from "./noteSelection";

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

describe("noteMatches after an earlier filter", () => {
  const titled = [
    note("p1", { title: "Plan for May", folder_id: "f1", updated_at: "2026-02-01T10:00:00Z" }),
    note("p2", { title: "PLANT care", folder_id: "f2", updated_at: "2026-02-02T10:00:00Z" }),
    note("p3", { title: "Explanation", folder_id: "f1", updated_at: "2026-02-03T10:00:00Z" }),
    note("p4", { title: "", folder_id: null, updated_at: "2026-02-04T10:00:00Z" }),
    note("p5", { title: "Planet plans", folder_id: "f1", updated_at: "2026-02-05T10:00:00Z" }),
  ];
  const views = noteListViews(titled);
  // Each step is a filter typed after the one before it: longer, shorter, other cases, spaces, another folder.
  it.each([
    [
      "typing on",
      [
        ["p", ""],
        ["pl", ""],
        ["pla", ""],
        ["plan", ""],
        ["plant", ""],
      ],
    ],
    [
      "other cases",
      [
        ["PL", ""],
        ["pLaN", ""],
        ["PLANS", ""],
      ],
    ],
    [
      "a text that shrinks and grows again",
      [
        ["plant", ""],
        ["plan", ""],
        ["pla", ""],
        ["lan", ""],
        ["lant", ""],
      ],
    ],
    [
      "spaces around it",
      [
        [" pla", ""],
        [" plan ", ""],
        ["plan c", ""],
        ["plan", ""],
      ],
    ],
    [
      "the text inside the one before",
      [
        ["an", ""],
        ["plan", ""],
        ["planation", ""],
      ],
    ],
    [
      "a folder chosen, then another",
      [
        ["pla", "f1"],
        ["plan", "f1"],
        ["plan", "f2"],
        ["plant", ""],
        ["", "f1"],
        ["a", "f1"],
      ],
    ],
    [
      "the whole list between",
      [
        ["", ""],
        ["untitled", ""],
        ["", ""],
        ["t", ""],
        ["ti", ""],
      ],
    ],
  ])("%s: each step shows what the whole filter shows", (_, steps) => {
    let previous: NoteMatches | null = null;
    for (const [title, folder] of steps) {
      previous = noteMatches(views, title!, folder!, previous);
      expect(ids(previous.shown), `${title} in ${folder}`).toEqual(ids(noteMatches(views, title!, folder!).shown));
    }
  });

  it("a new list is filtered whole, whatever the last list's filter kept", () => {
    const before = noteMatches(views, "plan", "");
    const added = noteListViews([note("n", { title: "Plan B", updated_at: "2026-03-01T00:00:00Z" }), ...titled]);
    expect(ids(noteMatches(added, "plan b", "", before).shown)).toEqual(["n"]);
    expect(ids(noteMatches(added, "plant", "", before).shown)).toEqual(["p2"]);
  });

  it("the same filter again answers the same notes, and one that hides none answers the list itself", () => {
    const first = noteMatches(views, "Plan", "");
    expect(noteMatches(views, "plan ", "", first).shown).toBe(first.shown);
    expect(noteMatches(views, "", "", first).shown).toBe(views.newestFirst);
    const some = noteListViews(titled.slice(0, 2));
    expect(noteMatches(some, "pla", "").shown).toBe(some.newestFirst);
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
