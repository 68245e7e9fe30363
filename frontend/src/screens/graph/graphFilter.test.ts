import { describe, expect, it } from "vitest";
import { activeFilterCount, connectionCount, nodeLabel, tagsFromText, withFocus, zoomPercent } from "./graphFilter";

describe("graph filter", () => {
  it.each([
    ["#Work, , project", ["Work", "project"]],
    ["  ##x ,#", ["#x"]],
    ["", []],
  ])("tags of %j", (text, tags) => {
    expect(tagsFromText(text)).toEqual(tags);
  });

  it("a focus starts at one hop and keeps a chosen depth; the whole vault sends null and 0", () => {
    const focused = withFocus({}, "n1");
    expect(focused).toEqual({ focus: "n1", depth: 1 });
    const deeper = withFocus({ ...focused, depth: 3 }, "n2");
    expect(deeper).toEqual({ focus: "n2", depth: 3 });
    expect(withFocus(deeper, null)).toEqual({ focus: null, depth: 0 });
  });

  it.each([
    [{}, 0],
    [{ tags: [], folder_id: null, favorites_only: false, orphans_only: false, focus: null, depth: 0 }, 0],
    [{ focus: "n", depth: 3 }, 1],
    [{ tags: ["a"], folder_id: "f", favorites_only: true, orphans_only: true, focus: "n", depth: 2 }, 5],
  ])("active filters of %j", (filter, count) => {
    expect(activeFilterCount(filter)).toBe(count);
  });

  it("labels, zoom and connections", () => {
    expect(nodeLabel("A title longer than twenty")).toBe("A title longer than ");
    expect(nodeLabel("")).toBe("Untitled");
    expect([zoomPercent(0.1), zoomPercent(1), zoomPercent(4), zoomPercent(1.2 * 1.2)]).toEqual([
      "10%",
      "100%",
      "400%",
      "144%",
    ]);
    const a = { id: "a" };
    expect(
      connectionCount(
        [
          { source: a, target: "b" },
          { source: "c", target: "a" },
          { source: "b", target: "c" },
        ],
        "a",
      ),
    ).toBe(2);
  });
});
