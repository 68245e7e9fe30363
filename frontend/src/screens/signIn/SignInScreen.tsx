import { useEffect, useState, type FormEvent } from "react";
import { LogIn, User } from "lucide-react";
import { AuthAlert, AuthFrame, PrimaryButton } from "../../ui/profileForms/AuthFrame";
import { PasswordField, RevealToggle } from "../../ui/profileForms/PasswordField";
import { useSessionStore } from "../../stores/sessionStore";

export function SignInScreen() {
  const bootstrap = useSessionStore((s) => s.bootstrap);
  const busy = useSessionStore((s) => s.busy);
  const error = useSessionStore((s) => s.error);
  const signIn = useSessionStore((s) => s.signIn);
  const clearError = useSessionStore((s) => s.clearError);
  const firstRun = bootstrap?.first_run === true;

  const [username, setUsername] = useState(() => (firstRun ? "admin" : ""));
  const [password, setPassword] = useState("");
  const [reveal, setReveal] = useState(false);

  // The facts may arrive after the first draw (a later load after signing out).
  useEffect(() => {
    if (firstRun) setUsername((current) => (current === "" ? "admin" : current));
  }, [firstRun]);

  const edit = (setter: (value: string) => void) => (value: string) => {
    if (error) clearError();
    setter(value);
  };

  const disabled = busy || username.trim() === "" || password === "";
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (disabled) return;
    void signIn(username, password);
  };

  return (
    <AuthFrame eyebrow="Sign in">
      <form className="flex flex-col gap-5" onSubmit={submit}>
        <div>
          <h1 className="text-2xl font-semibold">Who is using this vault?</h1>
          <p className="mt-1 text-sm text-muted-foreground">
            Sign in with your profile. Only the features that profile has been given will appear.
          </p>
        </div>
        <div className="flex flex-col gap-1.5">
          <label htmlFor="sign-in-username" className="text-sm font-medium text-muted-foreground">
            Username
          </label>
          <div className="relative">
            <User
              className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-electric-blue/70"
              aria-hidden
            />
            <input
              id="sign-in-username"
              value={username}
              onChange={(event) => edit(setUsername)(event.target.value)}
              autoComplete="username"
              spellCheck={false}
              autoFocus={!firstRun}
              placeholder="your name"
              className="w-full rounded-md border border-border bg-card/80 py-2.5 pl-10 pr-3 text-sm text-foreground outline-none transition placeholder:text-muted-foreground/40 focus:border-electric-blue/60"
            />
          </div>
        </div>
        <PasswordField
          label="Password"
          value={password}
          onChange={edit(setPassword)}
          reveal={reveal}
          autoComplete="current-password"
          autoFocus={firstRun}
          trailing={<RevealToggle reveal={reveal} onToggle={() => setReveal(!reveal)} />}
        />
        {error ? <AuthAlert>{error}</AuthAlert> : null}
        <PrimaryButton disabled={disabled}>
          <LogIn className="h-4 w-4" aria-hidden />
          {busy ? "Signing in…" : "Sign in"}
        </PrimaryButton>
      </form>
    </AuthFrame>
  );
}
