import { useEffect, useRef, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { FeatureSetupScreen } from "./FeatureSetupScreen";
import { isAdmin } from "../../stores/features";
import { PasswordChangeScreen } from "./PasswordChangeScreen";
import { SignInScreen } from "./SignInScreen";
import { useSessionStore, type SessionState } from "../../stores/sessionStore";

export type GateView = "splash" | "open-failure" | "password-change" | "feature-setup" | "app" | "sign-in";

/** Which screen the gate shows for the session state, first match wins. */
export function gateView(state: Pick<SessionState, "ready" | "profile" | "bootstrap" | "error">): GateView {
  if (!state.ready) return "splash";
  if (!state.profile && state.error && !state.bootstrap) return "open-failure";
  if (state.profile?.must_change_password) return "password-change";
  if (isAdmin(state.profile) && state.profile?.features === null) return "feature-setup";
  if (state.profile) return "app";
  return "sign-in";
}

export function SessionGate({ children }: { children: ReactNode }) {
  const ready = useSessionStore((s) => s.ready);
  const profile = useSessionStore((s) => s.profile);
  const bootstrap = useSessionStore((s) => s.bootstrap);
  const error = useSessionStore((s) => s.error);
  const load = useSessionStore((s) => s.load);
  const loaded = useRef(false);
  const navigate = useNavigate();
  const wasSignedIn = useRef(false);

  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    void load();
  }, [load]);

  // A sign-out leaves the address at the home path: whoever signs in next
  // starts on their own first screen, not on the one the last profile left.
  useEffect(() => {
    if (profile) {
      wasSignedIn.current = true;
    } else if (wasSignedIn.current) {
      wasSignedIn.current = false;
      navigate("/", { replace: true });
    }
  }, [profile, navigate]);

  switch (gateView({ ready, profile, bootstrap, error })) {
    case "splash":
      return (
        <div className="flex min-h-screen flex-col items-center justify-center gap-4 bg-background">
          <div className="h-12 w-12 animate-pulse rounded-lg bg-gradient-primary shadow-glow-blue" />
          <p className="text-sm text-muted-foreground">Opening the vault…</p>
        </div>
      );
    case "open-failure":
      return (
        <div className="flex min-h-screen items-center justify-center bg-background p-6">
          <div className="glass-panel max-w-lg rounded-lg border border-destructive/40 p-6">
            <h1 className="text-lg font-semibold">The vault could not be opened</h1>
            <p className="mt-2 whitespace-pre-wrap text-sm text-red-200">{error}</p>
          </div>
        </div>
      );
    case "password-change":
      return <PasswordChangeScreen />;
    case "feature-setup":
      return <FeatureSetupScreen />;
    case "app":
      return <>{children}</>;
    case "sign-in":
      return <SignInScreen />;
  }
}
