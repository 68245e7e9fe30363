// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useQuietSearch } from "./useQuietSearch";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function deferredRuns() {
  const asked: Array<{ input: string; answer(hits: string[]): void; refuse(message: string): void }> = [];
  const run = (input: string) =>
    new Promise<string[]>((answer, refuse) => asked.push({ input, answer, refuse: (m) => refuse(m) }));
  return { asked, run };
}

describe("a search after a quiet time", () => {
  it("asks once, after the quiet time that follows the last change", async () => {
    const { asked, run } = deferredRuns();
    const { rerender, result } = renderHook(({ input }) => useQuietSearch(input, true, 220, run), {
      initialProps: { input: "a" },
    });
    for (const input of ["ab", "abc"]) {
      act(() => vi.advanceTimersByTime(150));
      rerender({ input });
    }
    expect(result.current.searching).toBe(true);
    act(() => vi.advanceTimersByTime(219));
    expect(asked).toEqual([]);
    act(() => vi.advanceTimersByTime(1));
    expect(asked.map((a) => a.input)).toEqual(["abc"]);
    await act(async () => asked[0]?.answer(["hit"]));
    expect(result.current).toEqual({ hits: ["hit"], error: null, searching: false });
  });

  it("drops an older answer or failure that arrives after a newer one", async () => {
    const { asked, run } = deferredRuns();
    const { rerender, result } = renderHook(({ input }) => useQuietSearch(input, true, 220, run), {
      initialProps: { input: "old" },
    });
    act(() => vi.advanceTimersByTime(220));
    rerender({ input: "new" });
    act(() => vi.advanceTimersByTime(220));
    expect(asked.map((a) => a.input)).toEqual(["old", "new"]);
    await act(async () => asked[1]?.answer(["new hit"]));
    await act(async () => asked[0]?.answer(["old hit"]));
    expect(result.current.hits).toEqual(["new hit"]);
    rerender({ input: "newer" });
    act(() => vi.advanceTimersByTime(220));
    rerender({ input: "" });
    await act(async () => asked[2]?.refuse("The index is gone."));
    expect(result.current).toEqual({ hits: [], error: null, searching: false });
  });

  it("a change of mode makes the answer in flight stale; the latest failure is kept as text", async () => {
    const { asked, run } = deferredRuns();
    const { rerender, result } = renderHook(({ active, tick }) => useQuietSearch("q", active, 400, run, tick), {
      initialProps: { active: true, tick: 0 },
    });
    act(() => vi.advanceTimersByTime(400));
    rerender({ active: false, tick: 0 });
    await act(async () => asked[0]?.answer(["stale"]));
    expect(result.current.hits).toEqual([]);
    rerender({ active: true, tick: 1 });
    act(() => vi.advanceTimersByTime(400));
    await act(async () => asked[1]?.refuse("The semantic index is empty."));
    expect(result.current).toEqual({ hits: [], error: "The semantic index is empty.", searching: false });
  });
});
