// The profiles screen (administrators): everyone who can open this vault,
// each with its editor, a password reset and deletion, and a new profile.
import { Loader2, Plus, ShieldCheck, User } from "lucide-react";
import { AuthAlert } from "../../ui/profileForms/AuthFrame";
import { ModalDialog } from "../../ui/ModalDialog";
import { ProfileCard } from "./ProfileCard";
import { ProfileEditor } from "./ProfileEditor";
import { useProfilesScreen } from "./useProfilesScreen";
import { Button } from "../../ui/Button";

export function ProfilesScreen() {
  const screen = useProfilesScreen();
  const { profiles, error, status, setStatus, editor, setEditor, saved } = screen;

  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-6 p-6 sm:p-8">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <User className="h-6 w-6 text-electric-violet" aria-hidden />
            Profiles
          </h1>
          <p className="mt-1 text-sm text-muted-foreground">
            Everyone who can open this vault, and what their sidebar shows.
          </p>
        </div>
        <Button
          look="primary"
          size="large"
          onClick={() => {
            setEditor("new");
            setStatus(null);
          }}
          className="flex items-center gap-2 font-medium"
        >
          <Plus className="h-4 w-4" aria-hidden />
          New profile
        </Button>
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
          profiles.map((profile) => <ProfileCard key={profile.id} screen={screen} profile={profile} />)
        )}
        {/* Over the screen, the new profile's form holds the keyboard until it is saved or closed. */}
        {editor === "new" ? (
          <ModalDialog
            label="New profile"
            onClose={() => setEditor(null)}
            layerClassName="fixed inset-0 z-50 flex items-start justify-center overflow-y-auto bg-black/60 p-4"
            // Opaque: the form's own glass tint alone would let the list behind show through it.
            className="mt-3 w-full max-w-3xl rounded-lg bg-card [&>*]:mt-0"
          >
            <ProfileEditor onSaved={saved} onCancel={() => setEditor(null)} />
          </ModalDialog>
        ) : null}
      </section>

      <p className="text-xs text-muted-foreground/70">
        Every profile shares this vault: the notes are the same, only the screens on the sidebar and the passwords
        differ.
      </p>
    </div>
  );
}
