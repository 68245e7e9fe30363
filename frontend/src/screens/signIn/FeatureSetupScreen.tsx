import { useState } from "react";
import { ArrowRight, CheckCheck } from "lucide-react";
import { AuthAlert, AuthFrame } from "../../ui/profileForms/AuthFrame";
import { FeaturePicker } from "../../ui/profileForms/FeaturePicker";
import { profileDisplayName } from "../../stores/profileNames";
import { openWithLabel, startingSelection, tickAll, tickedCount } from "../../ui/profileForms/featureSelection";
import { useSessionStore } from "../../stores/sessionStore";
import { Button } from "../../ui/Button";

export function FeatureSetupScreen() {
  const profile = useSessionStore((s) => s.profile);
  const busy = useSessionStore((s) => s.busy);
  const error = useSessionStore((s) => s.error);
  const saveFeatures = useSessionStore((s) => s.saveFeatures);
  const clearError = useSessionStore((s) => s.clearError);
  const [selection, setSelection] = useState(() => startingSelection(profile?.features));

  const name = profileDisplayName(profile) || "this vault";
  const count = tickedCount(selection);

  return (
    <AuthFrame size="wide" eyebrow="Set up this vault" footer={error ? <AuthAlert>{error}</AuthAlert> : undefined}>
      <div className="flex flex-col gap-5">
        <div>
          <h1 className="text-2xl font-semibold">What should {name} show?</h1>
          <p className="mt-1 text-sm text-muted-foreground">
            Tick what you want on the sidebar. Whatever is left unticked is hidden from the window: the routes stay
            closed, not just the buttons. You can change this later from Profiles.
          </p>
        </div>
        <FeaturePicker
          selected={selection}
          disabled={busy}
          onChange={(next) => {
            if (error) clearError();
            setSelection(next);
          }}
        />
        <div className="flex flex-col gap-2 sm:flex-row sm:justify-end">
          <button
            type="button"
            disabled={busy}
            onClick={() => void saveFeatures(tickAll())}
            className="flex items-center justify-center gap-2 rounded-md border border-electric-blue/30 px-4 py-2.5 text-sm text-electric-blue transition hover:bg-electric-blue/10 disabled:opacity-50"
          >
            <CheckCheck className="h-4 w-4" aria-hidden />
            Open with every feature
          </button>
          <Button
            look="primary"
            disabled={busy || count === 0}
            onClick={() => void saveFeatures(selection)}
            className="flex items-center justify-center gap-2 px-4 py-2.5 font-medium transition hover:scale-[1.02] disabled:cursor-not-allowed disabled:shadow-none"
          >
            <ArrowRight className="h-4 w-4" aria-hidden />
            {busy ? "Saving…" : openWithLabel(count)}
          </Button>
        </div>
      </div>
    </AuthFrame>
  );
}
