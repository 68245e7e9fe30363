import type { ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { ArrowLeft, Info, Lock, ShieldAlert } from "lucide-react";
import { featureById, hasFeature, isAdmin } from "../stores/features";
import { useSessionStore } from "../stores/sessionStore";
import { Button } from "../ui/Button";

/** Shows the screen when the signed-in profile has the feature. */
export function FeatureGuard({ feature, children }: { feature: string; children: ReactNode }) {
  const profile = useSessionStore((s) => s.profile);
  return hasFeature(profile, feature) ? <>{children}</> : <FeatureUnavailablePage feature={feature} />;
}

export function FeatureUnavailablePage({ feature }: { feature: string }) {
  const navigate = useNavigate();
  const profile = useSessionStore((s) => s.profile);
  const entry = featureById(feature);
  const label = entry?.label ?? feature;
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-5 p-8">
      <button
        type="button"
        onClick={() => navigate("/dashboard")}
        className="flex w-fit items-center gap-2 text-sm text-electric-blue transition hover:text-electric-blue/80"
      >
        <ArrowLeft className="h-4 w-4" aria-hidden />
        Back to the dashboard
      </button>
      <div className="glass-card flex flex-col gap-3 rounded-lg border border-border p-6">
        <Lock className="h-8 w-8 text-electric-blue" aria-hidden />
        <h1 className="text-2xl font-semibold">{label} is not available to this profile</h1>
        {entry ? <p className="text-muted-foreground">{entry.description}</p> : null}
      </div>
      <div className="flex gap-3 rounded-lg border border-electric-blue/20 bg-electric-blue/5 p-4 text-sm">
        <Info className="mt-0.5 h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
        <div className="flex flex-col gap-1 text-muted-foreground">
          <p>
            {label} is switched off for this profile.{" "}
            {isAdmin(profile)
              ? "Tick it on the Profiles screen to bring it back."
              : "Only an admin can tick it on for this profile."}
          </p>
          <p>It is remembered as switched off for this profile, which is why the sidebar does not list it.</p>
        </div>
      </div>
    </div>
  );
}

/** Shows the screen to administrators only. */
export function AdminGuard({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const profile = useSessionStore((s) => s.profile);
  if (isAdmin(profile)) return <>{children}</>;
  return (
    <div className="flex h-full items-center justify-center p-8">
      <div className="glass-card flex max-w-md flex-col items-center gap-3 rounded-lg border border-border p-8 text-center">
        <ShieldAlert className="h-10 w-10 text-electric-violet" aria-hidden />
        <h1 className="text-xl font-semibold">Profiles are an admin screen</h1>
        <p className="text-sm text-muted-foreground">
          Passwords and profiles for this vault are managed by an admin. Ask whoever set up this machine.
        </p>
        <Button
          look="primary"
          size="large"
          onClick={() => navigate("/dashboard")}
          className="mt-2 flex items-center gap-2 font-medium"
        >
          <ArrowLeft className="h-4 w-4" aria-hidden />
          Back to the dashboard
        </Button>
      </div>
    </div>
  );
}
