// One profile on the profiles screen: who it is, what it may open and when it
// last signed in, with Edit, Password and Delete (not for one's own profile),
// and the editor or the password form when opened.
import { CalendarClock, KeyRound, Pencil, Trash2 } from "lucide-react";
import { allowedFeatureIds, isAdmin } from "../../stores/features";
import { profileDisplayName, profileInitials } from "../../stores/profileNames";
import { lastSignInText } from "./lastSignInText";
import type { Profile } from "../../backend/records";
import { ProfileEditor } from "./ProfileEditor";
import type { ProfilesScreenState } from "./useProfilesScreen";
import { counted } from "../../ui/counted";
import { Button } from "../../ui/Button";

const smallButton =
  "flex items-center gap-1.5 rounded-md border border-border px-2.5 py-1.5 text-xs text-muted-foreground transition hover:bg-white/5 hover:text-foreground disabled:cursor-not-allowed disabled:opacity-40";

export function ProfileCard({ screen, profile }: { screen: ProfilesScreenState; profile: Profile }) {
  const { me, editor, setEditor, passwordFor, setPasswordFor, setNewPassword, setStatus, saved, remove } = screen;
  const mine = me?.id === profile.id;
  return (
    <article className="glass-card rounded-lg border border-border p-4" data-testid={`profile-${profile.username}`}>
      <div className="flex flex-wrap items-center gap-4">
        <div className="flex h-11 w-11 shrink-0 items-center justify-center rounded-full bg-gradient-primary font-semibold text-white">
          {profileInitials(profile)}
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-medium">{profileDisplayName(profile)}</span>
            {mine ? (
              <span className="rounded-full bg-electric-blue/15 px-2 py-0.5 text-xs text-electric-blue">you</span>
            ) : null}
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
      {passwordFor === profile.id ? <PasswordReset screen={screen} profile={profile} /> : null}
      {editor === profile.id ? (
        <ProfileEditor profile={profile} onSaved={saved} onCancel={() => setEditor(null)} />
      ) : null}
    </article>
  );
}

function PasswordReset({ screen, profile }: { screen: ProfilesScreenState; profile: Profile }) {
  const { newPassword, setNewPassword, resetting, resetPassword } = screen;
  return (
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
        <Button
          look="primary"
          size="large"
          disabled={resetting === profile.id || newPassword.length < 8}
          onClick={() => void resetPassword(profile)}
          className="font-medium"
        >
          {resetting === profile.id ? "Saving…" : "Set password"}
        </Button>
      </div>
    </div>
  );
}
