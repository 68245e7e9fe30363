// A long job of the page that outlives the screen which started it: a screen
// left while its job runs finds the job again when it opens, with its
// progress, and shows its end, also when the job ended while the screen was
// away. One run at a time: a start while a run lasts joins that run. The
// back-end's long jobs are found the same way from its side (their progress
// on the back-end's board, a second start joining the run); this is the
// page's half, which keeps the run's answer for the screen that shows it.
import { useEffect, useRef, useSyncExternalStore } from "react";
import type { Progress } from "./progressText";

/** How the last run ended: its result, or its failure. */
export type JobEnd<Result> = { result: Result } | { failure: unknown };

export interface PageJobState<Result> {
  running: boolean;
  /** How far the run has come, as the job counts it (null when it does not). */
  progress: Progress | null;
  /** The end of the last run, kept until a screen has shown it. */
  ended: JobEnd<Result> | null;
}

export class PageJob<Result> {
  private state: PageJobState<Result> = { running: false, progress: null, ended: null };
  private readonly listeners = new Set<() => void>();
  private run: Promise<Result> | null = null;

  readonly snapshot = (): PageJobState<Result> => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Starts a run of `work` (which may tell its progress), or answers the run under way. */
  start(work: (report: (progress: Progress) => void) => Promise<Result>): Promise<Result> {
    if (this.run) return this.run;
    this.change({ running: true, progress: null, ended: null });
    const report = (progress: Progress) => {
      if (this.state.running) this.change({ ...this.state, progress });
    };
    const run = (async () => work(report))();
    this.run = run;
    run.then(
      (result) => this.finish({ result }),
      (failure: unknown) => this.finish({ failure }),
    );
    return run;
  }

  /** Marks the end as shown: the next screen to open does not show it again. */
  markShown(end: JobEnd<Result>): void {
    if (this.state.ended === end) this.change({ ...this.state, ended: null });
  }

  private finish(ended: JobEnd<Result>) {
    this.run = null;
    this.change({ running: false, progress: null, ended });
  }

  private change(next: PageJobState<Result>) {
    this.state = next;
    for (const listener of this.listeners) listener();
  }
}

/** The job's state, drawn again at each change. */
export function usePageJob<Result>(job: PageJob<Result>): PageJobState<Result> {
  return useSyncExternalStore(job.subscribe, job.snapshot);
}

/**
 * Shows the job's end once, on the screen open when it comes or on the next
 * one to open: `show` is called with it (and whether it was already there
 * when the screen opened), and the job forgets it, so no later opening shows
 * it again.
 */
export function useJobEnd<Result>(
  job: PageJob<Result>,
  show: (end: JobEnd<Result>, metOnOpening: boolean) => void,
): void {
  const { ended } = usePageJob(job);
  const atOpening = useRef(job.snapshot().ended);
  const shown = useRef<JobEnd<Result> | null>(null);
  const showLatest = useRef(show);
  showLatest.current = show;
  useEffect(() => {
    if (!ended || shown.current === ended) return;
    shown.current = ended;
    job.markShown(ended);
    showLatest.current(ended, ended === atOpening.current);
  }, [job, ended]);
}
