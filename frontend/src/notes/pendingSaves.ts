// Saves that wait for a quiet moment: one pending value and one timer per
// key (a block, a table, a note's title). A new change restarts its key's
// timer; a flush sends the pending value at once; a drop forgets it.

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

export class PendingSaves<T> {
  private readonly pending = new Map<string, T>();
  private readonly timers = new Map<string, unknown>();

  constructor(
    private readonly send: (key: string, value: T) => void,
    private readonly delay = SAVE_DELAY_MS,
    private readonly clock: Timers = browserTimers,
  ) {}

  /** Records the value and restarts the key's timer. */
  schedule(key: string, value: T): void {
    this.pending.set(key, value);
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
    this.send(key, value);
  }

  flushAll(): void {
    for (const key of Array.from(this.pending.keys())) this.flush(key);
  }

  /** Forgets the key's pending value without sending it. */
  drop(key: string): void {
    this.stopTimer(key);
    this.pending.delete(key);
  }

  has(key: string): boolean {
    return this.pending.has(key);
  }

  private stopTimer(key: string): void {
    const handle = this.timers.get(key);
    if (handle !== undefined) this.clock.clear(handle);
    this.timers.delete(key);
  }
}
