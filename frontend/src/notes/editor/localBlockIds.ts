// Blocks the editor shows before the back-end has made them. A new block is
// shown, focused and typed into at once under a local id; when `create_block`
// answers, the local id is settled to the stored one. Whatever is sent for the
// block meanwhile (its text, a type change, its deletion) waits for that answer
// through `whenStored`, and its row keeps the key it was first shown under, so
// the element being typed into is never replaced.
//
// Writes to one block go through `write`, one after another in the order they
// were asked for: each is sent once the block is stored and the write before
// it has been answered. Sent side by side, two writes could reach the
// back-end in either order (each call may travel on its own connection), and
// a type change chosen before the text was typed could land after it and
// store the older text.

const LOCAL_PREFIX = "local-block-";

type Waiter = (stored: string | null) => void;

export class LocalBlockIds {
  private count = 0;
  private readonly waiting = new Map<string, Waiter[]>();
  private readonly storedOf = new Map<string, string | null>();
  private readonly localOf = new Map<string, string>();
  private readonly writes = new Map<string, Promise<void>>();

  /** A new local id for a block being made. */
  begin(): string {
    this.count += 1;
    const local = `${LOCAL_PREFIX}${this.count}`;
    this.waiting.set(local, []);
    return local;
  }

  /** The back-end made the block: the local id now stands for the stored one. */
  settle(local: string, stored: string): void {
    this.localOf.set(stored, local);
    this.finish(local, stored);
  }

  /** The back-end refused the block: nothing is ever sent for it. */
  fail(local: string): void {
    this.finish(local, null);
  }

  /** Whether some block is still waiting for its answer. */
  anyWaiting(): boolean {
    return this.waiting.size > 0;
  }

  /** The id a block holds now: the stored one once its local id is settled. */
  current(id: string): string {
    return this.storedOf.get(id) ?? id;
  }

  /** Whether two ids name the same block (a local id and the stored id it settled to). */
  same(a: string | null, b: string): boolean {
    return a !== null && (a === b || this.current(a) === this.current(b));
  }

  /**
   * Runs `run` with the stored id of a block the editor names by `id`: at once
   * for a stored block, when the answer comes for a local one. For a refused
   * block `run` never runs and `refused` does.
   */
  whenStored(id: string, run: (stored: string) => void, refused: () => void = () => {}): void {
    const waiters = this.waiting.get(id);
    if (waiters) {
      waiters.push((stored) => (stored === null ? refused() : run(stored)));
      return;
    }
    const stored = this.storedOf.has(id) ? this.storedOf.get(id) : id;
    if (stored == null) refused();
    else run(stored);
  }

  /** The same as a promise: the stored id, or null for a refused block. */
  stored(id: string): Promise<string | null> {
    return new Promise((done) => this.whenStored(id, done, () => done(null)));
  }

  /**
   * Queues a write to a block: `send` runs with the block's stored id once
   * every write queued before it for the same block has settled (never for a
   * refused block). The answer is `send`'s own, so the caller sees its failure.
   */
  write<T>(id: string, send: (stored: string) => Promise<T>): Promise<T | undefined> {
    const key = this.rowKey(this.current(id));
    const before = this.writes.get(key) ?? Promise.resolve();
    const sent = before.then(async () => {
      const stored = await this.stored(id);
      return stored === null ? undefined : send(stored);
    });
    const done = sent.then(
      () => undefined,
      () => undefined,
    );
    this.writes.set(key, done);
    void done.then(() => {
      if (this.writes.get(key) === done) this.writes.delete(key);
    });
    return sent;
  }

  /** The key of a block's row: the local id it was first shown under, else its own. */
  rowKey(id: string): string {
    return this.localOf.get(id) ?? id;
  }

  private finish(local: string, stored: string | null): void {
    const waiters = this.waiting.get(local);
    if (!waiters) return;
    this.waiting.delete(local);
    this.storedOf.set(local, stored);
    for (const waiter of waiters) waiter(stored);
  }
}
