import { describe, expect, it } from "vitest";
import { allFeatureIds } from "../../stores/features";
import {
  clearCatalogue,
  openWithLabel,
  startingSelection,
  tickAll,
  tickedCount,
  toggleFeature,
} from "./featureSelection";

describe("feature selection", () => {
  it.each([
    [[], "tasks", ["tasks"]],
    [["tasks"], "tasks", []],
    [["tasks", "daily"], "graph", ["tasks", "daily", "graph"]],
    [["tasks", "daily", "graph"], "daily", ["tasks", "graph"]],
    [["zz-mine"], "zz-mine", []],
  ])("toggleFeature(%j, %j) → %j", (selection, id, expected) => {
    expect(toggleFeature(selection, id)).toEqual(expected);
  });

  it.each([
    [["tasks", "zz-mine", "graph"], ["zz-mine"]],
    [[], []],
    [[...allFeatureIds], []],
  ])("clearCatalogue(%j) → %j", (selection, expected) => {
    expect(clearCatalogue(selection)).toEqual(expected);
  });

  it.each([
    [[], 0],
    [["tasks", "tasks", "zz", "graph"], 2],
    [[...allFeatureIds, "zz"], 21],
  ])("tickedCount(%j) → %i", (selection, expected) => {
    expect(tickedCount(selection)).toBe(expected);
  });

  it("tick-all and a null list start from every feature in catalogue order", () => {
    expect(tickAll()).toEqual([...allFeatureIds]);
    expect(startingSelection(null)).toEqual([...allFeatureIds]);
    expect(startingSelection(["graph", "tasks"])).toEqual(["graph", "tasks"]);
    expect(startingSelection([])).toEqual([]);
  });

  it.each([
    [0, "Save and open with 0 features"],
    [1, "Save and open with 1 feature"],
    [2, "Save and open with 2 features"],
    [21, "Save and open with 21 features"],
  ])("openWithLabel(%i)", (count, label) => {
    expect(openWithLabel(count)).toBe(label);
  });
});
