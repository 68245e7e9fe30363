import { describe, expect, it } from "vitest";
import { roundedMean, treeStatistics } from "./statistics";
import { family, person, treeOf } from "../testKit/testTrees";

const born = (date: string, place = "") => ({ date, place });

describe("treeStatistics", () => {
  it("counts and measures a tree", () => {
    const tree = treeOf(
      [
        person("g", { surname: "Smith", birth: born("1850"), death: born("1920"), living: false }),
        person("p", {
          surname: "smith ",
          birth: born("1880"),
          death: born("1949"),
          living: false,
          photo: "data:image/jpeg;base64,AA==",
        }),
        person("c1", {
          surname: "Jones",
          birth: born("1910", "Hull"),
          events: [{ id: "e", type: "census", label: "", date: "1921", place: "Hull", note: "", citations: [] }],
        }),
        person("c2", { birth: born("1912"), death: born("1911"), living: false }),
        person("c3", {}),
        person("lone", { surname: "Jones", birth: born("1700") }),
      ],
      [family("f1", ["g"], ["p"]), family("f2", ["p"], ["c1", "c2", "c3"]), family("f3", [], [])],
      [],
      { rootId: "p" },
    );
    expect(treeStatistics(tree)).toEqual({
      people: 6,
      families: 3,
      sources: 0,
      generations: 3,
      living: 3,
      deceased: 3,
      events: 1,
      places: 1,
      photos: 1,
      earliestYear: 1700,
      latestYear: 1949,
      averageLifespan: 69.5,
      // 13 of 22 checks pass: 6 birth dates of 6, 1 birth place of 6, 3 death dates and no death
      // place of 3, and a parent for each of p, c1, c2 and c3 (g is the top row, lone is not connected).
      completeness: 59,
      childrenPerFamily: 1.3,
      largestFamily: { familyId: "f2", children: 3 },
      oldest: { personId: "g", years: 70 },
      youngest: { personId: "p", years: 69 },
      surnames: [
        { name: "Jones", count: 2 },
        { name: "No surname", count: 2 },
        { name: "Smith", count: 2 },
      ],
    });
  });

  it.each([
    ["a living person with birth date and place", [person("a", { birth: born("1900", "Hull") })], 100],
    ["a living person without the birth place", [person("a", { birth: born("1900") })], 50],
    ["a deceased person without dates or places", [person("a", { living: false })], 0],
  ])("rates %s as %d% complete", (_, people, percent) => {
    expect(treeStatistics(treeOf(people)).completeness).toBe(percent);
  });

  it("asks a parent of everyone below the top row only", () => {
    const full = born("1900", "Hull");
    const tree = treeOf(
      [
        person("kid", { birth: full }),
        person("mum", { birth: full }),
        person("low", { birth: full }),
        person("lower", { birth: full }),
      ],
      [family("f1", ["mum"], ["kid"]), family("f2", ["mum"], []), family("f3", ["kid", "low"], ["lower"])],
      [],
      { rootId: "kid" },
    );
    // mum is the top row; kid and lower have a parent, low (a partner, one row down) has none:
    // with the eight birth checks, 10 of 11 pass.
    expect(treeStatistics(tree).completeness).toBe(91);
  });

  it("shows nothing measured for an empty tree or one without children", () => {
    const stats = treeStatistics(treeOf([], [family("f1", [], [])]));
    expect(stats).toMatchObject({
      generations: 0,
      completeness: 0,
      averageLifespan: null,
      largestFamily: null,
      oldest: null,
      earliestYear: null,
    });
    expect(stats.childrenPerFamily).toBe(0);
    expect(treeStatistics(treeOf([])).childrenPerFamily).toBeNull();
  });

  it.each([
    [7, 20, 1, 0.4],
    [1, 8, 1, 0.1],
    [3, 8, 1, 0.4],
    [125, 1000, 2, 0.13],
    [1, 3, 1, 0.3],
    [2, 3, 1, 0.7],
    [100, 8, 0, 13],
  ])("rounds %d / %d half up to %d places: %d", (total, count, places, rounded) => {
    expect(roundedMean(total, count, places)).toBe(rounded);
  });
});
