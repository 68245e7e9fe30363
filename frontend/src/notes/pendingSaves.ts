// Saves that wait for a quiet moment: one pending value and one timer per
// key (a block, a table, a note's title). A new change restarts its key's
// timer; a flush sends the pending value at once; a drop forgets it.
//
// Every instance with work in hand (a value waiting, or a send whose answer
// has not come) is known to `sendAllPendingSaves`, which the page runs when
// it is hidden or goes away, so no typed text waits on a timer that will
// never fire.

/** Quiet time before a title, a block's text or a table is saved. */
export const SAVE_DELAY_MS = 400;

export interface Timers {
  set(run: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const browserTimers: Timers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** The instances holding a pending value or a send in flight. */
const busy = new Set<PendingSaves<never>>();

export class PendingSaves<T> {
  private readonly pending = new Map<string, T>();
  private readonly timers = new Map<string, unknown>();
  private readonly inFlight = new Set<Promise<unknown>>();

  /**
   * `send` may answer a promise: until it settles the save counts as in
   * flight, and `settled` waits for it.
   */
  constructor(
    private readonly send: (key: string, value: T) => unknown,
    private readonly delay = SAVE_DELAY_MS,
    private readonly clock: Timers = browserTimers,
  ) {}

  /** Records the value and restarts the key's timer. */
  schedule(key: string, value: T): void {
    this.pending.set(key, value);
    this.track();
    this.stopTimer(key);
    this.timers.set(
      key,
      this.clock.set(() => this.flush(key), this.delay),
    );
  }

  /** Records the value and sends it at once. */
  sendNow(key: string, value: T): void {
    this.pending.set(key, value);
    this.flush(key);
  }

  /** Sends the key's pending value, if any. */
  flush(key: string): void {
    this.stopTimer(key);
    if (!this.pending.has(key)) return;
    const value = this.pending.get(key) as T;
    this.pending.delete(key);
    const sent = this.send(key, value);
    if (sent instanceof Promise) {
      const running = sent.then(
        () => undefined,
        () => undefined,
      );
      this.inFlight.add(running);
      void running.then(() => {
        this.inFlight.delete(running);
        this.track();
      });
    }
    this.track();
  }

  flushAll(): void {
    for (const key of Array.from(this.pending.keys())) this.flush(key);
  }

  /** Forgets the key's pending value without sending it. */
  drop(key: string): void {
    this.stopTimer(key);
    this.pending.delete(key);
    this.track();
  }

  has(key: string): boolean {
    return this.pending.has(key);
  }

  /** Resolves once every send made so far has been answered (nothing is sent here). */
  async settled(): Promise<void> {
    while (this.inFlight.size > 0) await Promise.all(Array.from(this.inFlight));
  }

  private track(): void {
    const self = this as unknown as PendingSaves<never>;
    if (this.pending.size > 0 || this.inFlight.size > 0) busy.add(self);
    else busy.delete(self);
  }

  private stopTimer(key: string): void {
    const handle = this.timers.get(key);
    if (handle !== undefined) this.clock.clear(handle);
    this.timers.delete(key);
  }
}

/**
 * Sends every pending value of every instance at once, and resolves when
 * those sends and the ones already in flight have been answered.
 */
export async function sendAllPendingSaves(): Promise<void> {
  const holding = Array.from(busy);
  for (const saves of holding) saves.flushAll();
  await Promise.all(holding.map((saves) => saves.settled()));
}
