// The tests' one stand-in for the back-end: it records every call and answers
// from a table of handlers (a handler that throws is a refusal; a command the
// table lacks is refused as the dispatcher refuses it). It stands at either
// door of the page: `call`, handed to code that takes an `Invoke`, or, after
// `install()`, the desktop bridge `window.__OSTRAVELLIUM_IPC__`, behind the
// real `invoke`, answering with the bridge's envelopes.
import type { Invoke } from "../backend/invoke";

export type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  call: Invoke;
  calls: Array<{ name: string; args: Record<string, unknown> }>;
  names(): string[];
  /** Stands in for the desktop bridge, so the page's own `invoke` reaches this table. */
  install(): FakeBridge;
}

export function fakeBridge(handlers: Record<string, Handler | unknown>): FakeBridge {
  const calls: FakeBridge["calls"] = [];
  const answer = async (name: string, args: Record<string, unknown>) => {
    calls.push({ name, args });
    if (!(name in handlers)) throw `Command ${name} not found`;
    const handler = handlers[name];
    return typeof handler === "function" ? (handler as Handler)(args) : handler;
  };
  // Undefined keys never reach the back-end; record what would be sent.
  const call = (async (name: string, args?: Record<string, unknown>) =>
    answer(name, JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>)) as unknown as Invoke;
  const bridge: FakeBridge = {
    call,
    calls,
    names: () => calls.map((c) => c.name),
    install() {
      window.__OSTRAVELLIUM_IPC__ = async (name, args) => {
        try {
          return JSON.stringify({ ok: (await answer(name, args as Record<string, unknown>)) ?? null });
        } catch (failure) {
          return JSON.stringify({ err: String(failure) });
        }
      };
      return bridge;
    },
  };
  return bridge;
}
