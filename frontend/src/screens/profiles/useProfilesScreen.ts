// The profiles screen's state: the list, its error and status line, which
// profile's editor or password form is open, and the writes (save, reset a
// password, delete), each followed by reading the list again.
import { useCallback, useEffect, useState } from "react";
import { errorText } from "../../backend/errorText";
import { profileClient } from "../../backend/clients/profileClient";
import type { Profile } from "../../backend/records";
import { useSessionStore } from "../../stores/sessionStore";
import { deletedStatus, deleteQuestion, resetStatus, savedStatus } from "./profileForm";

const profileCalls = profileClient();

type EditorTarget = null | "new" | number;

export type ProfilesScreenState = ReturnType<typeof useProfilesScreen>;

export function useProfilesScreen() {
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

  return {
    me,
    profiles,
    error,
    status,
    setStatus,
    editor,
    setEditor,
    passwordFor,
    setPasswordFor,
    newPassword,
    setNewPassword,
    resetting,
    saved,
    resetPassword,
    remove,
  };
}
