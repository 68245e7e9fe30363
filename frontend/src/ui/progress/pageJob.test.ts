// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { PageJob, useJobEnd, type JobEnd } from "./pageJob";

const later = <T>() => {
  let settle: { ok(value: T): void; fail(failure: unknown): void } = { ok: () => {}, fail: () => {} };
  const promise = new Promise<T>((ok, fail) => (settle = { ok, fail }));
  return { promise, ...settle };
};

describe("a page job", () => {
  it("runs once while it lasts: a second start joins the run and answers its result", async () => {
    const job = new PageJob<number>();
    const answer = later<number>();
    let runs = 0;
    const work = () => {
      runs += 1;
      return answer.promise;
    };
    const first = job.start(work);
    const second = job.start(work);
    expect(job.snapshot().running).toBe(true);
    answer.ok(30);
    expect(await first).toBe(30);
    expect(await second).toBe(30);
    expect(runs).toBe(1);
  });

  it("keeps its end, result or failure, until a screen has shown it, and a new run starts afresh", async () => {
    const job = new PageJob<string>();
    await job.start(async (report) => {
      report({ done: 1, total: 2, text: "1 of 2" });
      expect(job.snapshot().progress?.text).toBe("1 of 2");
      return "done";
    });
    const ended = job.snapshot().ended;
    expect(ended).toEqual({ result: "done" });
    expect(job.snapshot()).toMatchObject({ running: false, progress: null });
    job.markShown(ended!);
    expect(job.snapshot().ended).toBeNull();

    await expect(job.start(() => Promise.reject(new Error("refused")))).rejects.toThrow("refused");
    expect(job.snapshot().ended).toEqual({ failure: new Error("refused") });
  });

  it("tells its listeners of each change", async () => {
    const job = new PageJob<number>();
    const seen: boolean[] = [];
    const stop = job.subscribe(() => seen.push(job.snapshot().running));
    await job.start(async () => 1);
    stop();
    await job.start(async () => 2);
    expect(seen).toEqual([true, false]);
  });
});

describe("a page job's end on a screen", () => {
  it("is shown once by the screen open when it comes, and one met on opening is told so", async () => {
    const job = new PageJob<number>();
    const seen: Array<[JobEnd<number>, boolean]> = [];
    const show = (end: JobEnd<number>, metOnOpening: boolean) => void seen.push([end, metOnOpening]);
    const first = renderHook(() => useJobEnd(job, show));
    await act(() => job.start(async () => 1));
    first.rerender();
    expect(seen).toEqual([[{ result: 1 }, false]]);
    first.unmount();
    // Shown: the next screen to open does not show it again.
    renderHook(() => useJobEnd(job, show)).unmount();
    expect(seen).toHaveLength(1);

    // Ended while no screen was open: the next one shows it, as met on opening.
    await job.start(async () => 2);
    renderHook(() => useJobEnd(job, show));
    expect(seen).toEqual([
      [{ result: 1 }, false],
      [{ result: 2 }, true],
    ]);
  });
});
