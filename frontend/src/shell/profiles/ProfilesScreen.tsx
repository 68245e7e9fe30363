import { Fragment, useCallback, useEffect, useState } from "react";
import { CalendarClock, KeyRound, Loader2, Pencil, Plus, ShieldCheck, Trash2, User } from "lucide-react";
import { AuthAlert } from "../AuthFrame";
import { errorText } from "../errorText";
import { allowedFeatureIds, isAdmin, profileDisplayName, profileInitials } from "../features";
import { profileClient } from "../clients/profileClient";
import { lastSignInText } from "../lastSignInText";
import type { Profile } from "../records";
import { useSessionStore } from "../sessionStore";
import { ModalDialog } from "../ModalDialog";
import { ProfileEditor } from "./ProfileEditor";
import { deletedStatus, deleteQuestion, resetStatus, savedStatus } from "./profileForm";
import { counted } from "../../screens/counted";

type EditorTarget = null | "new" | number;

const smallButton =
  "flex items-center gap-1.5 rounded-md border border-border px-2.5 py-1.5 text-xs text-muted-foreground transition hover:bg-white/5 hover:text-foreground disabled:cursor-not-allowed disabled:opacity-40";

const profileCalls = profileClient();

export function ProfilesScreen() {
  const me = useSessionStore((s) => s.profile);
  const refresh = useSessionStore((s) => s.refresh);
  const [profiles, setProfiles] = useState<Profile[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const [editor, setEditor] = useState<EditorTarget>(null);
  const [passwordFor, setPasswordFor] = useState<number | null>(null);
  const [newPassword, setNewPassword] = useState("");
  const [resetting, setResetting] = useState<number | null>(null);

  const loadList = useCallback(async () => {
    try {
      setProfiles(await profileCalls.list());
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  }, []);

  useEffect(() => {
    void loadList();
  }, [loadList]);

  const saved = (profile: Profile) => {
    setEditor(null);
    setStatus(savedStatus(profile));
    void loadList();
    if (me && profile.id === me.id) void refresh();
  };

  const resetPassword = async (profile: Profile) => {
    setError(null);
    setResetting(profile.id);
    try {
      await profileCalls.resetPassword(profile.id, newPassword);
      setPasswordFor(null);
      setNewPassword("");
      setStatus(resetStatus(profile));
      void loadList();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setResetting(null);
    }
  };

  const remove = async (profile: Profile) => {
    if (!window.confirm(deleteQuestion(profile))) return;
    setError(null);
    try {
      await profileCalls.delete(profile.id);
      setStatus(deletedStatus(profile));
      void loadList();
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-6 p-6 sm:p-8">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <User className="h-6 w-6 text-electric-violet" aria-hidden />
            Profiles
          </h1>
          <p className="mt-1 text-sm text-muted-foreground">Everyone who can open this vault, and what their sidebar shows.</p>
        </div>
        <button
          type="button"
          onClick={() => {
            setEditor("new");
            setStatus(null);
          }}
          className="flex items-center gap-2 rounded-md bg-gradient-primary px-4 py-2 text-sm font-medium text-white shadow-glow-blue"
        >
          <Plus className="h-4 w-4" aria-hidden />
          New profile
        </button>
      </header>

      {error ? (
        <AuthAlert>{error}</AuthAlert>
      ) : status ? (
        <div role="status" className="rounded-md border border-emerald/40 bg-emerald/10 px-3 py-2 text-sm text-emerald">
          {status}
        </div>
      ) : null}

      <section className="flex flex-col gap-3">
        <h2 className="flex items-center gap-2 text-sm font-semibold uppercase tracking-wider text-muted-foreground">
          <ShieldCheck className="h-4 w-4 text-emerald" aria-hidden />
          People
        </h2>
        {profiles === null ? (
          <div className="flex items-center gap-2 text-sm text-muted-foreground">
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            Reading the profiles…
          </div>
        ) : (
          profiles.map((profile) => {
            const mine = me?.id === profile.id;
            return (
              <Fragment key={profile.id}>
                <article className="glass-card rounded-lg border border-border p-4" data-testid={`profile-${profile.username}`}>
                  <div className="flex flex-wrap items-center gap-4">
                    <div className="flex h-11 w-11 shrink-0 items-center justify-center rounded-full bg-gradient-primary font-semibold text-white">
                      {profileInitials(profile)}
                    </div>
                    <div className="min-w-0 flex-1">
                      <div className="flex flex-wrap items-center gap-2">
                        <span className="font-medium">{profileDisplayName(profile)}</span>
                        {mine ? <span className="rounded-full bg-electric-blue/15 px-2 py-0.5 text-xs text-electric-blue">you</span> : null}
                        {isAdmin(profile) ? (
                          <span className="rounded-full bg-electric-violet/20 px-2 py-0.5 text-xs text-violet-200">admin</span>
                        ) : null}
                        {profile.must_change_password ? (
                          <span className="rounded-full bg-orange/15 px-2 py-0.5 text-xs text-orange">must change password</span>
                        ) : null}
                      </div>
                      <div className="mt-0.5 flex flex-wrap items-center gap-x-3 text-xs text-muted-foreground">
                        <span>@{profile.username}</span>
                        <span>{counted(allowedFeatureIds(profile).size, "feature")}</span>
                        <span className="flex items-center gap-1">
                          <CalendarClock className="h-3.5 w-3.5" aria-hidden />
                          {lastSignInText(profile.last_login_at)}
                        </span>
                      </div>
                    </div>
                    <div className="flex gap-2">
                      <button
                        type="button"
                        className={smallButton}
                        onClick={() => {
                          setEditor(profile.id);
                          setPasswordFor(null);
                          setStatus(null);
                        }}
                      >
                        <Pencil className="h-3.5 w-3.5" aria-hidden />
                        Edit
                      </button>
                      <button
                        type="button"
                        className={smallButton}
                        onClick={() => {
                          setPasswordFor(passwordFor === profile.id ? null : profile.id);
                          setNewPassword("");
                          setEditor(null);
                        }}
                      >
                        <KeyRound className="h-3.5 w-3.5" aria-hidden />
                        Password
                      </button>
                      <button
                        type="button"
                        className={smallButton}
                        disabled={mine}
                        title={mine ? "You cannot delete the profile you are signed in with" : "Delete this profile"}
                        onClick={() => void remove(profile)}
                      >
                        <Trash2 className="h-3.5 w-3.5 text-destructive/70" aria-hidden />
                        Delete
                      </button>
                    </div>
                  </div>
                  {passwordFor === profile.id ? (
                    <div className="mt-4 flex flex-col gap-2 border-t border-border pt-4">
                      <p className="text-sm text-muted-foreground">
                        Give {profileDisplayName(profile)} a new password. They will have to replace it the next time they sign in.
                      </p>
                      <div className="flex gap-2">
                        <input
                          type="password"
                          value={newPassword}
                          onChange={(event) => setNewPassword(event.target.value)}
                          placeholder="new password"
                          autoComplete="new-password"
                          className="min-w-0 flex-1 rounded-md border border-border bg-card/80 px-3 py-2 text-sm outline-none focus:border-electric-blue/60"
                        />
                        <button
                          type="button"
                          disabled={resetting === profile.id || newPassword.length < 8}
                          onClick={() => void resetPassword(profile)}
                          className="rounded-md bg-gradient-primary px-4 py-2 text-sm font-medium text-white disabled:opacity-50"
                        >
                          {resetting === profile.id ? "Saving…" : "Set password"}
                        </button>
                      </div>
                    </div>
                  ) : null}
                  {editor === profile.id ? <ProfileEditor profile={profile} onSaved={saved} onCancel={() => setEditor(null)} /> : null}
                </article>
              </Fragment>
            );
          })
        )}
        {/* Over the screen, the new profile's form holds the keyboard until it is saved or closed. */}
        {editor === "new" ? (
          <ModalDialog
            label="New profile"
            onClose={() => setEditor(null)}
            layerClassName="fixed inset-0 z-50 flex items-start justify-center overflow-y-auto bg-black/60 p-4"
            className="w-full max-w-3xl"
          >
            <ProfileEditor onSaved={saved} onCancel={() => setEditor(null)} />
          </ModalDialog>
        ) : null}
      </section>

      <p className="text-xs text-muted-foreground/70">
        Every profile shares this vault: the notes are the same, only the screens on the sidebar and the passwords differ.
      </p>
    </div>
  );
}
