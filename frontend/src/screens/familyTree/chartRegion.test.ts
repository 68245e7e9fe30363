import { describe, expect, it } from "vitest";
import { CARD_HEIGHT, CARD_WIDTH, STEP_X, type CardLayout, type ChartNode } from "./chartLayouts";
import { cardsInRegion, drawnRegion, reaches } from "./chartRegion";

const AREA = { width: 500, height: 400 };

describe("the part of the chart that is drawn", () => {
  it.each([
    ["zoom 1 at the origin", { x: 0, y: 0, k: 1 }],
    ["zoomed out to 12 % and panned", { x: -1724, y: 37, k: 0.12 }],
    ["zoomed in to 300 % far to the right", { x: -30000, y: -900, k: 3 }],
  ])("holds what the view shows and half a view on every side: %s", (_, view) => {
    const region = drawnRegion(view, AREA);
    const shown = {
      left: -view.x / view.k,
      top: -view.y / view.k,
      width: AREA.width / view.k,
      height: AREA.height / view.k,
    };
    expect(region.left).toBeLessThanOrEqual(shown.left - shown.width / 2);
    expect(region.top).toBeLessThanOrEqual(shown.top - shown.height / 2);
    expect(region.right).toBeGreaterThanOrEqual(shown.left + shown.width * 1.5);
    expect(region.bottom).toBeGreaterThanOrEqual(shown.top + shown.height * 1.5);
  });

  it("stays the same over a small pan", () => {
    expect(drawnRegion({ x: -1000, y: 0, k: 0.5 }, AREA)).toEqual(drawnRegion({ x: -1010, y: 3, k: 0.5 }, AREA));
  });

  it.each([
    ["inside", 100, 100, true],
    ["across the left edge", -CARD_WIDTH + 1, 0, true],
    ["just left of it", -CARD_WIDTH, 0, false],
    ["just below it", 0, 1000, false],
    ["across the bottom edge", 0, 1000 - CARD_HEIGHT + 1, true],
  ])("a card %s of the region is drawn when it reaches in", (_, x, y, drawn) => {
    expect(reaches({ left: 0, top: 0, right: 1000, bottom: 1000 }, x, y, CARD_WIDTH, CARD_HEIGHT)).toBe(drawn);
  });

  it("picks the cards that reach in, in layout order", () => {
    const nodes: ChartNode[] = Array.from({ length: 10 }, (_, n) => ({
      personId: `p${n}`,
      x: n * STEP_X,
      y: 0,
      generation: 0,
      role: "descendant",
    }));
    const layout: CardLayout = { nodes, links: [], width: 10 * STEP_X, height: CARD_HEIGHT };
    expect(cardsInRegion(layout, { left: 2 * STEP_X, top: 0, right: 5 * STEP_X, bottom: 100 })).toEqual([2, 3, 4]);
  });
});
