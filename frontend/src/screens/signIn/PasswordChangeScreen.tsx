import { useState, type FormEvent } from "react";
import { Check, ShieldCheck, X } from "lucide-react";
import { AuthAlert, AuthFrame, PrimaryButton } from "../../ui/profileForms/AuthFrame";
import { profileDisplayName } from "../../stores/profileNames";
import { PASSWORD_INPUT_HEIGHT, PasswordField, RevealToggle } from "../../ui/profileForms/PasswordField";
import { checkPassword, passwordChecklist } from "../../ui/profileForms/passwordRules";
import { useSessionStore } from "../../stores/sessionStore";
import { cn } from "../../text/cn";

export function PasswordChangeScreen() {
  const profile = useSessionStore((s) => s.profile);
  const busy = useSessionStore((s) => s.busy);
  const storeError = useSessionStore((s) => s.error);
  const changePassword = useSessionStore((s) => s.changePassword);
  const clearError = useSessionStore((s) => s.clearError);

  const [current, setCurrent] = useState("");
  const [next, setNext] = useState("");
  const [again, setAgain] = useState("");
  const [reveal, setReveal] = useState(false);
  const [localError, setLocalError] = useState<string | null>(null);

  const username = profile?.username ?? "";
  const shownError = localError ?? storeError;

  const edit = (setter: (value: string) => void) => (value: string) => {
    if (shownError) {
      setLocalError(null);
      clearError();
    }
    setter(value);
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy || current === "" || next === "" || again === "") return;
    setLocalError(null);
    const problem = checkPassword(next, username);
    if (problem) {
      setLocalError(problem);
      return;
    }
    if (next !== again) {
      setLocalError("The two new passwords do not match.");
      return;
    }
    void changePassword(current, next);
  };

  return (
    <AuthFrame
      eyebrow="One more step"
      footer={
        <div className="rounded-lg border border-electric-blue/20 bg-electric-blue/5 px-4 py-3 text-sm text-muted-foreground">
          This copy still has the default password, so it cannot be used yet. Everything in the vault is already on this
          computer; choosing a password does not touch it.
        </div>
      }
    >
      <form className="flex flex-col gap-5" onSubmit={submit}>
        <div>
          <h1 className="text-2xl font-semibold">Choose your own password</h1>
          <p className="mt-1 text-sm text-muted-foreground">
            Signed in as <strong className="text-foreground">{profileDisplayName(profile)}</strong>. The password you
            just used is this installation&apos;s initial password, given by the environment variable
            OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD or the file initial_admin_password in the configuration folder, so it
            has to go.
          </p>
        </div>
        <PasswordField
          label="Current password"
          value={current}
          onChange={edit(setCurrent)}
          reveal={reveal}
          autoComplete="current-password"
          autoFocus
        />
        {/* The reveal toggle is drawn at the end of "New password" but comes after
            both new fields in the Tab order, so Tab goes from one to the other. */}
        <div className="grid gap-y-5">
          <div className="col-start-1 row-start-1">
            <PasswordField
              label="New password"
              value={next}
              onChange={edit(setNext)}
              reveal={reveal}
              autoComplete="new-password"
            />
          </div>
          <div className="col-start-1 row-start-2">
            <PasswordField
              label="New password again"
              value={again}
              onChange={edit(setAgain)}
              reveal={reveal}
              autoComplete="new-password"
              invalid={again !== "" && again !== next}
            />
          </div>
          <div
            className={cn(
              "col-start-1 row-start-1 flex items-center self-end justify-self-end pr-1.5",
              PASSWORD_INPUT_HEIGHT,
            )}
          >
            <RevealToggle reveal={reveal} onToggle={() => setReveal(!reveal)} plural />
          </div>
        </div>
        <ul className="flex flex-col gap-1.5 text-sm">
          {passwordChecklist(next, username, current).map((row) => (
            <li
              key={row.label}
              className={cn("flex items-center gap-2", row.met ? "text-emerald" : "text-muted-foreground")}
            >
              {row.met ? (
                <Check className="h-4 w-4" aria-label="Met" />
              ) : (
                <X className="h-4 w-4 text-destructive/70" aria-label="Not met" />
              )}
              {row.label}
            </li>
          ))}
        </ul>
        {shownError ? <AuthAlert>{shownError}</AuthAlert> : null}
        <PrimaryButton disabled={busy || current === "" || next === "" || again === ""}>
          <ShieldCheck className="h-4 w-4" aria-hidden />
          {busy ? "Saving…" : "Save password and continue"}
        </PrimaryButton>
      </form>
    </AuthFrame>
  );
}
