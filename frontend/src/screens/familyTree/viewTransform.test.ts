import { describe, expect, it } from "vitest";
import { fitted, zoomed } from "./viewTransform";

describe("fitting the chart", () => {
  it.each([
    ["a wide chart is scaled to the width and centred", { width: 1000, height: 400 }, { k: 0.94, x: 30, y: 12 }],
    ["a small chart is never enlarged beyond 160 %", { width: 100, height: 50 }, { k: 1.6, x: 420, y: 160 }],
    ["a huge chart is never shrunk below 12 %", { width: 100000, height: 100 }, { k: 0.12, x: -5500, y: 194 }],
  ])("%s", (_, chart, expected) => {
    const view = fitted({ width: 1000, height: 400 }, chart)!;
    expect(view.k).toBeCloseTo(expected.k, 10);
    expect(view.x).toBeCloseTo(expected.x, 6);
    expect(view.y).toBeCloseTo(expected.y, 6);
  });

  it("does nothing for an empty chart", () => {
    expect(fitted({ width: 900, height: 600 }, { width: 0, height: 0 })).toBeNull();
  });
});

describe("zooming", () => {
  it("keeps the point under the anchor where it was", () => {
    const view = zoomed({ x: 40, y: -20, k: 0.5 }, 1.12, 300, 200);
    // The drawing point under (300, 200) before: ((300 - 40) / 0.5, (200 + 20) / 0.5).
    expect(view.k).toBeCloseTo(0.56, 10);
    expect(300 - view.x).toBeCloseTo(520 * view.k, 6);
    expect(200 - view.y).toBeCloseTo(440 * view.k, 6);
  });

  it("stays between 12 % and 300 % however far it is turned", () => {
    let view = { x: 0, y: 0, k: 1 };
    for (let turn = 0; turn < 60; turn += 1) view = zoomed(view, 1.12, 10, 10);
    expect(view.k).toBe(3);
    for (let turn = 0; turn < 120; turn += 1) view = zoomed(view, 1 / 1.12, 10, 10);
    expect(view.k).toBe(0.12);
  });
});
