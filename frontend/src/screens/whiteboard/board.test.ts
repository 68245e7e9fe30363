import { describe, expect, it } from "vitest";
import {
  boardKeyFor,
  canRedo,
  canUndo,
  canvasPoint,
  circleRadius,
  currentList,
  elementAt,
  emptyHistory,
  extendElement,
  isWorthKeeping,
  newElementId,
  recordList,
  redo,
  stepZoom,
  undo,
  wheelZoom,
  type BoardElement,
} from "./board";

const element = (id: string, type: BoardElement["type"], points: Array<[number, number]>): BoardElement => ({
  id,
  type,
  points: points.map(([x, y]) => ({ x, y })),
  color: "#00D9FF",
  strokeWidth: 3,
  mode: "stroke",
});

describe("elements", () => {
  it("a circle dragged from (100, 100) to (130, 140) has radius 50", () => {
    let circle = element("c", "circle", [[100, 100]]);
    circle = extendElement(extendElement(circle, { x: 120, y: 110 }), { x: 130, y: 140 });
    expect(circle.points).toEqual([
      { x: 100, y: 100 },
      { x: 130, y: 140 },
    ]);
    expect(circleRadius(circle)).toBe(50);
  });

  it("a stroke keeps every point; a shape pressed without a drag adds nothing", () => {
    const pen = extendElement(extendElement(element("p", "pen", [[0, 0]]), { x: 1, y: 1 }), { x: 2, y: 3 });
    expect(pen.points).toHaveLength(3);
    expect(isWorthKeeping(element("p", "pen", [[5, 5]]))).toBe(true);
    expect(isWorthKeeping(element("r", "rectangle", [[5, 5]]))).toBe(false);
    expect(isWorthKeeping(element("c", "circle", [[5, 5]]))).toBe(false);
  });

  it("selection finds the first element whose box holds the point, edges included; the eraser does not hide the pen stroke below", () => {
    const elements = [
      element("pen", "pen", [
        [10, 10],
        [50, 40],
      ]),
      element("eraser", "eraser", [
        [0, 0],
        [60, 60],
      ]),
      element("text", "text", [[200, 200]]),
    ];
    expect(elementAt(elements, { x: 30, y: 20 })).toBe("pen");
    expect(elementAt(elements, { x: 50, y: 40 })).toBe("pen");
    expect(elementAt(elements, { x: 55, y: 55 })).toBe("eraser");
    expect(elementAt(elements, { x: 200, y: 200 })).toBe("text");
    expect(elementAt(elements, { x: 201, y: 200 })).toBeNull();
  });

  it("ids are nine base-36 characters", () => {
    expect(newElementId()).toMatch(/^[0-9a-z]{9}$/);
    expect(newElementId(() => 0.999999)).toBe("zzzzzzzzz");
  });
});

describe("history", () => {
  const a = element("a", "pen", [[0, 0]]);
  const b = element("b", "pen", [[9, 9]]);

  it("a stroke drawn after an undo discards the undone one from the redo path", () => {
    let history = recordList(emptyHistory, [a]);
    history = undo(history);
    expect(currentList(history)).toEqual([]);
    history = recordList(history, [b]);
    expect(currentList(history)).toEqual([b]);
    expect(canRedo(history)).toBe(false);
    expect(history.entries).toEqual([[], [b]]);
  });

  it("clearing is recorded, so undo brings every element back", () => {
    let history = recordList(recordList(emptyHistory, [a]), [a, b]);
    history = recordList(history, []);
    expect(currentList(undo(history))).toEqual([a, b]);
    expect(currentList(redo(undo(history)))).toEqual([]);
  });

  it("undo stops at the first entry and redo at the last", () => {
    expect(canUndo(emptyHistory)).toBe(false);
    expect(undo(emptyHistory)).toBe(emptyHistory);
    const history = recordList(emptyHistory, [a]);
    expect(redo(history)).toBe(history);
  });
});

describe("zoom and pan", () => {
  it("a wheel notch towards the user zooms in by 1.1 and keeps the point under the pointer", () => {
    const view = { zoom: 1, pan: { x: 40, y: 20 } };
    const under = { x: 300, y: 200 };
    const screenOf = (v: typeof view) => ({ x: v.pan.x + under.x * v.zoom, y: v.pan.y + under.y * v.zoom });
    const zoomed = wheelZoom(view, under, -100);
    expect(zoomed.zoom).toBeCloseTo(1.1);
    expect(screenOf(zoomed).x).toBeCloseTo(screenOf(view).x);
    expect(screenOf(zoomed).y).toBeCloseTo(screenOf(view).y);
    expect(wheelZoom(view, under, 100).zoom).toBeCloseTo(1 / 1.1);
  });

  it("at zoom 4 it rises no further, and at 0.25 it falls no further", () => {
    const top = { zoom: 4, pan: { x: 0, y: 0 } };
    expect(wheelZoom(top, { x: 10, y: 10 }, -1)).toBe(top);
    expect(wheelZoom({ zoom: 3.9, pan: { x: 0, y: 0 } }, { x: 0, y: 0 }, -1).zoom).toBe(4);
    expect(wheelZoom({ zoom: 0.26, pan: { x: 0, y: 0 } }, { x: 0, y: 0 }, 1).zoom).toBe(0.25);
    expect([stepZoom(1, 1), stepZoom(4, 1), stepZoom(0.25, -1)]).toEqual([1.25, 4, 0.25]);
  });

  it("with the zoom at 2 a click 100 pixels right of the canvas edge lands at x = 50", () => {
    expect(canvasPoint({ x: 350, y: 140 }, { x: 250, y: 100 }, 2)).toEqual({ x: 50, y: 20 });
  });
});

describe("keys", () => {
  const press = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) =>
    boardKeyFor({ key, ctrlKey: false, metaKey: false, shiftKey: false, ...mods });
  it.each([
    [press("z", { ctrlKey: true }), "undo"],
    [press("Z", { ctrlKey: true }), "undo"],
    [press("Z", { ctrlKey: true, shiftKey: true }), "redo"],
    [press("y", { metaKey: true }), "redo"],
    [press("Delete", { ctrlKey: true }), "delete"],
    [press("Backspace", { metaKey: true }), "delete"],
    [press("Delete"), null],
    [press("z"), null],
    [press("x", { ctrlKey: true }), null],
  ])("the press means %s", (meaning, expected) => {
    expect(meaning).toBe(expected);
  });
});
