// A stand-in for the back-end at the `invoke` seam: records every call and
// answers from a table of handlers (a handler that throws is a refusal).
import type { Invoke } from "./invoke";

export type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  call: Invoke;
  calls: Array<{ name: string; args: Record<string, unknown> }>;
  names(): string[];
}

export function fakeBridge(handlers: Record<string, Handler | unknown>): FakeBridge {
  const calls: FakeBridge["calls"] = [];
  const call = (async (name: string, args?: Record<string, unknown>) => {
    // Undefined keys never reach the back-end; record what would be sent.
    const sent = JSON.parse(JSON.stringify(args ?? {})) as Record<string, unknown>;
    calls.push({ name, args: sent });
    if (!(name in handlers)) throw `Command ${name} not found`;
    const handler = handlers[name];
    return typeof handler === "function" ? (handler as Handler)(sent) : handler;
  }) as unknown as Invoke;
  return { call, calls, names: () => calls.map((c) => c.name) };
}
