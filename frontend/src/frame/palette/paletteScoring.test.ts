import { describe, expect, it } from "vitest";
import {
  matchScore,
  normalizeForMatch,
  pickRandom,
  rankPaletteItems,
  recencyBoost,
  subsequenceScore,
} from "./paletteScoring";

const DAY = 86_400_000;
const NOW = 1_800_000_000_000;

const items = [
  { id: "new-doc", label: "New Document" },
  { id: "new-folder", label: "New Folder" },
  { id: "random-note", label: "Random Note" },
  { id: "daily", label: "Daily Notes" },
  { id: "graph", label: "Graph View" },
  { id: "tasks", label: "Tasks" },
  { id: "n1", label: "Café plans" },
];
const ids = (list: Array<{ id: string }>) => list.map((item) => item.id);

describe("matching", () => {
  it.each([
    ["gv", "Graph View", 59],
    ["new", "New Folder", 893],
    ["new", "New Document", 891],
    ["tasks", "Tasks", 1000],
    ["TASKS", "Tasks", 1000],
    ["cafe", "Café", 1000],
    ["", "Anything", 0],
    ["   ", "Anything", 0],
    ["xq", "Graph View", -1],
    ["vg", "Graph View", -1],
  ])("%j against %j scores %d", (query, label, score) => {
    expect(matchScore(query, label)).toBe(score);
  });

  it("a keyword can match where the label does not, and the best candidate counts", () => {
    expect(matchScore("plan", "Roadmap", ["", "plan"])).toBe(1000);
    expect(matchScore("zz", "Roadmap", ["other"])).toBe(-1);
  });

  it.each([
    // A word start found past the first plain occurrence wins over it.
    ["v", "review view", 10 + 15 - 7],
    // Consecutive letters inside a word: each follows the last.
    ["ra", "graph", 10 - 1 + 10 + 8],
    // Long texts lose a point for every 25 characters.
    ["a", "a" + "b".repeat(49), 10 + 15 + 8 - 2],
    // A plain match more than 40 characters past the scan start ends the scan before the
    // word start behind it: the first match is kept.
    ["x", "ax" + "b".repeat(43) + "xbb x", 10 - 1 - 2],
    // Within the limit the scan goes on to the word start.
    ["x", "ax" + "b".repeat(10) + "xbb x", 10 + 15 - 8],
  ])("subsequence %j in %j scores %d", (query, text, score) => {
    expect(subsequenceScore(query, text)).toBe(score);
  });

  it("the accents of the label do not hinder a match typed without them", () => {
    expect(normalizeForMatch("Ångström Über")).toBe("angstrom uber");
    expect(normalizeForMatch(undefined)).toBe("");
  });
});

describe("recency", () => {
  it.each([
    [undefined, 0],
    [NOW, 60],
    [NOW - 3.5 * DAY, 30],
    [NOW - 7 * DAY, 0],
    [NOW - 7 * DAY - 1, 0],
    [NOW + 1000, 0],
    [Number.NaN, 0],
    [NOW - 0.5 * DAY, 56],
  ])("last use %s gives a boost of %d", (last, boost) => {
    expect(recencyBoost(last, NOW)).toBe(boost);
  });
});

describe("ranking", () => {
  it("ranks by score, ties in the given order", () => {
    expect(ids(rankPaletteItems("new", items, new Map(), NOW)).slice(0, 2)).toEqual(["new-folder", "new-doc"]);
    expect(ids(rankPaletteItems("tasks", items, new Map(), NOW))[0]).toBe("tasks");
    expect(ids(rankPaletteItems("cafe", items, new Map(), NOW))).toEqual(["n1"]);
  });

  it("a recent use lifts an entry and keeps one that does not match; an old use does not", () => {
    const usage = new Map([
      ["new-doc", NOW - DAY],
      ["graph", NOW - 2 * DAY],
      ["tasks", NOW - 8 * DAY],
    ]);
    const ranked = ids(rankPaletteItems("new", items, usage, NOW));
    expect(ranked.slice(0, 2)).toEqual(["new-doc", "new-folder"]);
    expect(ranked).toContain("graph");
    expect(ranked).not.toContain("tasks");
  });

  it("with an empty query every entry shows, the recently used first, most recent first", () => {
    const usage = new Map([
      ["graph", NOW - 2 * DAY],
      ["n1", NOW - DAY],
      ["daily", NOW - 30 * DAY],
    ]);
    expect(ids(rankPaletteItems("", items, usage, NOW))).toEqual([
      "n1",
      "graph",
      "new-doc",
      "new-folder",
      "random-note",
      "daily",
      "tasks",
    ]);
  });
});

describe("random pick", () => {
  it.each([
    [0, "a"],
    [0.5, "b"],
    [1, "c"],
    [-3, "a"],
    [Number.NaN, "a"],
    [Number.POSITIVE_INFINITY, "a"],
  ])("a draw of %s picks %j", (draw, picked) => {
    expect(pickRandom(["a", "b", "c"], () => draw)).toBe(picked);
  });

  it("an empty list gives null", () => {
    expect(pickRandom([])).toBeNull();
  });
});
