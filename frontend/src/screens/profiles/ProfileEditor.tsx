import { useState, type FormEvent } from "react";
import { Check, KeyRound, Save, UserPlus, X } from "lucide-react";
import { AuthAlert } from "../../ui/profileForms/AuthFrame";
import { errorText } from "../../backend/errorText";
import { FeaturePicker } from "../../ui/profileForms/FeaturePicker";
import { startingSelection } from "../../ui/profileForms/featureSelection";
import { profileClient } from "../../backend/clients/profileClient";
import type { Profile } from "../../backend/records";
import { RevealToggle } from "../../ui/profileForms/PasswordField";
import { cn } from "../../text/cn";
import { firstPasswordNote, profileFormProblem } from "./profileForm";
import { IconButton } from "../../ui/IconButton";
import { Button } from "../../ui/Button";

interface ProfileEditorProps {
  profile?: Profile;
  onSaved: (profile: Profile) => void;
  onCancel: () => void;
}

const inputClass =
  "w-full rounded-md border border-border bg-card/80 px-3 py-2 text-sm text-foreground outline-none transition placeholder:text-muted-foreground/40 focus:border-electric-blue/60 disabled:opacity-60";

const profileCalls = profileClient();

export function ProfileEditor({ profile, onSaved, onCancel }: ProfileEditorProps) {
  const isNew = profile === undefined;
  const [username, setUsername] = useState(profile?.username ?? "");
  const [displayName, setDisplayName] = useState(profile?.display_name ?? "");
  const [role, setRole] = useState(profile?.role ?? "member");
  const [features, setFeatures] = useState(() => startingSelection(profile?.features));
  const [password, setPassword] = useState("");
  const [again, setAgain] = useState("");
  const [reveal, setReveal] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setError(null);
    const problem = profileFormProblem({ isNew, username, displayName, password, again });
    if (problem) {
      setError(problem);
      return;
    }
    setSaving(true);
    try {
      const saved = isNew
        ? await profileCalls.create({ username, display_name: displayName, password, role, features })
        : await profileCalls.update(profile.id, displayName, role, features);
      onSaved(saved);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const heading = isNew ? "New profile" : `Edit ${profile.display_name || profile.username}`;

  return (
    <form
      onSubmit={submit}
      className="glass-card mt-3 flex flex-col gap-4 rounded-lg border border-electric-blue/20 p-5"
    >
      <div className="flex items-center gap-2">
        {isNew ? (
          <UserPlus className="h-5 w-5 text-electric-blue" aria-hidden />
        ) : (
          <Save className="h-5 w-5 text-electric-blue" aria-hidden />
        )}
        <h3 className="flex-1 text-lg font-semibold">{heading}</h3>
        <IconButton
          label="Close"
          title={null}
          onClick={onCancel}
          className="rounded-md p-1 text-muted-foreground hover:bg-white/5"
        >
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
        <label className="flex flex-col gap-1.5 text-sm">
          <span className="font-medium text-muted-foreground">Username</span>
          <input
            value={username}
            onChange={(event) => setUsername(event.target.value)}
            disabled={!isNew}
            spellCheck={false}
            placeholder="sam.jones"
            className={inputClass}
          />
          {!isNew ? (
            <span className="text-xs text-muted-foreground/70">
              The username is what they sign in with, so it does not change.
            </span>
          ) : null}
        </label>
        <label className="flex flex-col gap-1.5 text-sm">
          <span className="font-medium text-muted-foreground">Display name</span>
          <input
            value={displayName}
            onChange={(event) => setDisplayName(event.target.value)}
            placeholder="Sam Jones"
            className={inputClass}
          />
        </label>
        <label className="flex flex-col gap-1.5 text-sm">
          <span className="font-medium text-muted-foreground">Role</span>
          <select value={role} onChange={(event) => setRole(event.target.value)} className={inputClass}>
            <option value="member">Member</option>
            <option value="admin">Admin</option>
          </select>
        </label>
      </div>
      {isNew ? (
        <div className="flex flex-col gap-2">
          <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
            <label className="flex flex-col gap-1.5 text-sm">
              <span className="flex items-center gap-1.5 font-medium text-muted-foreground">
                <KeyRound className="h-3.5 w-3.5 text-electric-blue/70" aria-hidden />
                First password
              </span>
              <div className="relative">
                <input
                  type={reveal ? "text" : "password"}
                  value={password}
                  onChange={(event) => setPassword(event.target.value)}
                  autoComplete="new-password"
                  placeholder="at least 8 characters"
                  className={cn(inputClass, "pr-10")}
                />
                <div className="absolute right-1 top-1/2 -translate-y-1/2">
                  <RevealToggle reveal={reveal} onToggle={() => setReveal(!reveal)} plural />
                </div>
              </div>
            </label>
            <label className="flex flex-col gap-1.5 text-sm">
              <span className="font-medium text-muted-foreground">Again</span>
              <input
                type={reveal ? "text" : "password"}
                value={again}
                onChange={(event) => setAgain(event.target.value)}
                autoComplete="new-password"
                placeholder="type it once more"
                className={cn(
                  inputClass,
                  again !== "" && again !== password && "border-destructive/70 focus:border-destructive/70",
                )}
              />
            </label>
          </div>
          <p className="flex items-center gap-1.5 text-xs text-muted-foreground/80">
            <Check className="h-3.5 w-3.5 text-emerald" aria-hidden />
            {firstPasswordNote(role)}
          </p>
        </div>
      ) : null}
      <FeaturePicker selected={features} onChange={setFeatures} disabled={saving} />
      {error ? <AuthAlert>{error}</AuthAlert> : null}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-md border border-border px-4 py-2 text-sm text-muted-foreground hover:bg-white/5"
        >
          Cancel
        </button>
        <Button look="primary" size="large" type="submit" disabled={saving} className="font-medium">
          {saving ? "Saving…" : isNew ? "Create profile" : "Save changes"}
        </Button>
      </div>
    </form>
  );
}
