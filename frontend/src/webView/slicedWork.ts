// Long computations over many records (a family tree's people, a vault's
// notes) written as steps: a generator that yields wherever it may pause. Run
// whole (runWhole) it answers at once, as a plain function would; run in
// slices (runInSlices) it works a few milliseconds at a time and lets the
// page draw between them, so fifty thousand people or a hundred thousand
// notes never hold a frame back for long.

/** A computation that yields where the page may draw, and returns its answer. */
export type Steps<T> = Generator<void, T, void>;

/** Runs every step at once and answers. */
export function runWhole<T>(steps: Steps<T>): T {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

/** How long one slice of long work runs before the page may draw: this one and the reply reader's. */
export const SLICE_MS = 4;

/**
 * Resolves once the page has had its turn (keys, paints): a task queued after whatever it has
 * waiting, as a message to itself, which no timer's clamping of nested waits holds back.
 */
export function pageTurn(): Promise<void> {
  return new Promise<void>((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      done();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * For a long piece of work done in steps: the pause to await between two
 * steps, which lets the page's own work run once a slice of time is used up.
 */
export function slicedPauses(): () => Promise<void> {
  let sliceStart = performance.now();
  return async () => {
    if (performance.now() - sliceStart < SLICE_MS) return;
    await pageTurn();
    sliceStart = performance.now();
  };
}

/**
 * Runs the steps a slice at a time, yielding to the page between slices. Stops
 * (answering null) once `stopped` says so, e.g. when nobody wants the answer any more.
 */
export async function runInSlices<T>(steps: Steps<T>, stopped: () => boolean): Promise<T | null> {
  for (;;) {
    const until = performance.now() + SLICE_MS;
    do {
      const next = steps.next();
      if (next.done) return next.value;
    } while (performance.now() < until);
    await pageTurn();
    if (stopped()) return null;
  }
}

/** Merges the sorted runs from[lo, mid) and from[mid, hi) into to[lo, hi), the left first on a tie. */
function mergeRuns<T>(from: T[], to: T[], lo: number, mid: number, hi: number, compare: (a: T, b: T) => number) {
  let left = lo;
  let right = mid;
  for (let at = lo; at < hi; at += 1) {
    if (left < mid && (right >= hi || compare(from[left]!, from[right]!) <= 0)) to[at] = from[left++]!;
    else to[at] = from[right++]!;
  }
}

/** Items compared within one step of a sort. */
const SORT_STEP = 4096;

/**
 * A stable sort in steps (the order Array.prototype.sort gives): short runs
 * sorted at once, then merged pairwise, a step after each run or merge.
 */
export function* sortSteps<T>(items: readonly T[], compare: (a: T, b: T) => number): Steps<T[]> {
  let from = items.slice();
  for (let lo = 0; lo < from.length; lo += SORT_STEP) {
    const run = from.slice(lo, lo + SORT_STEP).sort(compare);
    for (let at = 0; at < run.length; at += 1) from[lo + at] = run[at]!;
    yield;
  }
  let to = new Array<T>(from.length);
  for (let width = SORT_STEP; width < from.length; width *= 2) {
    let merged = 0;
    for (let lo = 0; lo < from.length; lo += 2 * width) {
      const mid = Math.min(lo + width, from.length);
      const hi = Math.min(lo + 2 * width, from.length);
      mergeRuns(from, to, lo, mid, hi, compare);
      merged += hi - lo;
      if (merged >= SORT_STEP) {
        merged = 0;
        yield;
      }
    }
    [from, to] = [to, from];
  }
  return from;
}

/** Records handled within one step of a loop over records (a tree's people or families, notes). */
export const RECORD_STEP = 500;
