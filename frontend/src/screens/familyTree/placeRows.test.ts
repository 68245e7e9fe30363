import { describe, expect, it } from "vitest";
import type { PlaceEntry } from "../../familyTree/places";
import { placeRows } from "./placeRows";

const place = (name: string, people: number): PlaceEntry => ({
  name,
  count: people,
  personIds: Array.from({ length: people }, (_, n) => `${name}-${n}`),
});

describe("the rows of the Places tab", () => {
  it.each([
    ["no places", [], 3, []],
    ["a place nobody is credited to", [place("Leeds", 0)], 3, ["place Leeds"]],
    [
      "people filling whole rows",
      [place("Leeds", 6)],
      3,
      ["place Leeds", "people Leeds-0 Leeds-1 Leeds-2", "people Leeds-3 Leeds-4 Leeds-5"],
    ],
    [
      "a last row part full, then the next place",
      [place("Bath", 4), place("York", 1)],
      3,
      ["place Bath", "people Bath-0 Bath-1 Bath-2", "people Bath-3", "place York", "people York-0"],
    ],
  ])("%s", (_, places, perRow, expected) => {
    const rows = placeRows(places, perRow);
    expect(
      rows.map((row) => (row.kind === "place" ? `place ${row.place.name}` : `people ${row.personIds.join(" ")}`)),
    ).toEqual(expected);
    expect(new Set(rows.map((row) => row.key)).size).toBe(rows.length);
  });
});
