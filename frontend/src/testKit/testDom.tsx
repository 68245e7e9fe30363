// Helpers of the component tests (jsdom): a fresh page for each test (no
// desktop bridge, fresh stores), a signed-in profile and a router.
import { cleanup, configure, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router-dom";
import { initialDocumentState } from "../stores/documentSlices/documentState";
import { useDocumentStore } from "../stores/documentStore";
import type { Profile } from "../backend/records";
import { initialSessionState, useSessionStore } from "../stores/sessionStore";

// Waits for a state (findBy…, waitFor) end at one generous deadline: a busy
// machine is slow, not wrong.
configure({ asyncUtilTimeout: 20000 });

export function resetPage(): void {
  cleanup();
  delete window.__OSTRAVELLIUM_IPC__;
  useSessionStore.setState({ ...initialSessionState });
  useDocumentStore.setState({ ...initialDocumentState });
}

export function signedIn(profile: Profile): void {
  useSessionStore.setState({
    ...initialSessionState,
    ready: true,
    profile,
    bootstrap: { first_run: false, profile_count: 1 },
  });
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
