// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { afterPaint } from "./afterPaint";

/** Fake timers; a hidden page's frames never come. */
function clock(painting: boolean) {
  vi.useFakeTimers({
    toFake: [
      "setTimeout",
      "clearTimeout",
      ...(painting ? (["requestAnimationFrame", "cancelAnimationFrame"] as const) : []),
    ],
  });
  if (!painting) {
    vi.stubGlobal("requestAnimationFrame", () => 1);
    vi.stubGlobal("cancelAnimationFrame", () => {});
  }
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("afterPaint", () => {
  it.each<[string, boolean, number | undefined, number, number]>([
    // name, frames painted, bound, milliseconds passed → runs
    ["runs after the next frame", true, undefined, 20, 1],
    ["not before a frame is painted", true, undefined, 0, 0],
    ["a hidden page: waits for a frame however long", false, undefined, 10_000, 0],
    ["a hidden page, with a bound: runs at the bound", false, 100, 100, 1],
    ["a hidden page, with a bound: not before it", false, 100, 99, 0],
    ["once only, when both a frame and the bound come", true, 100, 1_000, 1],
  ])("%s", (_, painting, orAfterMs, passed, runs) => {
    clock(painting);
    const run = vi.fn();
    afterPaint(run, orAfterMs);
    vi.advanceTimersByTime(passed);
    expect(run).toHaveBeenCalledTimes(runs);
  });

  it.each([true, false])("cancelled, never runs (frames painted: %s)", (painting) => {
    clock(painting);
    const run = vi.fn();
    afterPaint(run, 100)();
    vi.advanceTimersByTime(1_000);
    expect(run).not.toHaveBeenCalled();
  });
});
