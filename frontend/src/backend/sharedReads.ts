// One answer for a large read asked twice at once. On opening, the sidebar
// and the screen each ask for the whole note list; the back-end answers calls
// one after the other, so the second would wait for a second full read. A
// call of the same command with the same arguments, sent while the first is
// still on its way and with no other change asked in between, gets the first
// one's answer instead.
//
// Why "no change in between": the back-end runs calls in the order they
// arrive, so a read sent after a write sees the write. Joining a read that
// left before the write would answer the list as it was. Every command that
// the command table does not mark as only reading counts as a change.

import { READ_COMMANDS, type CommandName } from "./commands";

/** The reads worth sharing: the ones the page asks for twice at once. */
export const SHARED_READS: ReadonlySet<string> = new Set(["list_documents", "list_folders"]);

export const isRead = (name: string) => READ_COMMANDS.has(name as CommandName);

export class SharedReads {
  private readonly inFlight = new Map<string, Promise<unknown>>();

  /** Sends `name` with `args` (their JSON text) by `send`, or joins the same read on its way. */
  send<T>(name: string, args: string | null, send: () => Promise<T>): Promise<T> {
    if (!isRead(name)) {
      this.inFlight.clear();
      return send();
    }
    if (args === null || !SHARED_READS.has(name)) return send();
    const key = `${name} ${args}`;
    const joined = this.inFlight.get(key);
    if (joined) return joined as Promise<T>;
    const sent = send();
    this.inFlight.set(key, sent);
    const done = () => {
      if (this.inFlight.get(key) === sent) this.inFlight.delete(key);
    };
    sent.then(done, done);
    return sent;
  }
}
