// Helpers of the component tests (jsdom): a stand-in for the desktop bridge
// at window.__OSTRAVELLIUM_IPC__, and fresh stores for each test.
import { cleanup, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router-dom";
import { initialDocumentState, useDocumentStore } from "./documentStore";
import type { Profile } from "./records";
import { initialSessionState, useSessionStore } from "./sessionStore";

type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeIpc {
  calls: Array<{ name: string; args: Record<string, unknown> }>;
  names(): string[];
}

/** Answers page calls from a table; a handler that throws answers that message. */
export function installFakeIpc(handlers: Record<string, Handler | unknown>): FakeIpc {
  const calls: FakeIpc["calls"] = [];
  window.__OSTRAVELLIUM_IPC__ = async (name, args) => {
    calls.push({ name, args: args as Record<string, unknown> });
    try {
      if (!(name in handlers)) throw `Command ${name} not found`;
      const handler = handlers[name];
      const result = typeof handler === "function" ? await (handler as Handler)(args as Record<string, unknown>) : handler;
      return JSON.stringify({ ok: result ?? null });
    } catch (failure) {
      return JSON.stringify({ err: String(failure) });
    }
  };
  return { calls, names: () => calls.map((c) => c.name) };
}

export function resetPage(): void {
  cleanup();
  delete window.__OSTRAVELLIUM_IPC__;
  useSessionStore.setState({ ...initialSessionState });
  useDocumentStore.setState({ ...initialDocumentState });
}

export function signedIn(profile: Profile): void {
  useSessionStore.setState({ ...initialSessionState, ready: true, profile, bootstrap: { first_run: false, profile_count: 1 } });
}

let currentPath = "";
function PathProbe() {
  currentPath = useLocation().pathname;
  return null;
}

/** The path the memory router shows now. */
export const pathNow = () => currentPath;

export function renderAt(path: string, ui: ReactNode) {
  return render(
    <MemoryRouter initialEntries={[path]} future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      <PathProbe />
      {ui}
    </MemoryRouter>,
  );
}

export function setWindowWidth(width: number): void {
  Object.defineProperty(window, "innerWidth", { configurable: true, writable: true, value: width });
}
