// The signed-in profile and the first-run facts. One instance for the page,
// never stored: the back-end holds the session for as long as it runs.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { errorText } from "../backend/errorText";
import { profileClient } from "../backend/clients/profileClient";
import type { Invoke } from "../backend/invoke";
import type { Profile, ProfilesBootstrap } from "../backend/records";

export interface SessionState {
  ready: boolean;
  profile: Profile | null;
  bootstrap: ProfilesBootstrap | null;
  busy: boolean;
  error: string | null;
}

export interface SessionActions {
  load(): Promise<void>;
  signIn(username: string, password: string): Promise<boolean>;
  changePassword(currentPassword: string, newPassword: string): Promise<boolean>;
  saveFeatures(features: string[]): Promise<boolean>;
  lock(): Promise<void>;
  refresh(): Promise<void>;
  adopt(profile: Profile): void;
  clearError(): void;
}

export type SessionStore = SessionState & SessionActions;

export const initialSessionState: SessionState = {
  ready: false,
  profile: null,
  bootstrap: null,
  busy: false,
  error: null,
};

export function createSessionStore(call?: Invoke): UseBoundStore<StoreApi<SessionStore>> {
  const profiles = profileClient(call);
  return create<SessionStore>()((set, get) => {
    /** A session call that answers a profile: busy while it runs, error on failure. */
    const run = async (send: () => Promise<Profile>): Promise<boolean> => {
      set({ busy: true, error: null });
      try {
        const profile = await send();
        set({ profile, busy: false });
        return true;
      } catch (failure) {
        set({ busy: false, error: errorText(failure) });
        return false;
      }
    };

    return {
      ...initialSessionState,

      async load() {
        try {
          const [bootstrap, profile] = await Promise.all([profiles.bootstrap(), profiles.session()]);
          set({ bootstrap, profile: profile ?? null, ready: true, error: null });
        } catch (failure) {
          set({ ready: true, profile: null, error: errorText(failure) });
        }
      },

      signIn(username, password) {
        return run(() => profiles.login(username, password));
      },

      changePassword(currentPassword, newPassword) {
        return run(() => profiles.changePassword(currentPassword, newPassword));
      },

      saveFeatures(features) {
        return run(() => profiles.setFeatures(features));
      },

      async lock() {
        try {
          await profiles.logout();
        } catch {
          // Signing out of the page goes on even when the back-end could not answer.
        }
        // The sign-in screen shows once the facts are read again, not before: drawn with the facts
        // of the first run, it would offer "admin" and focus the password as on a fresh vault.
        await get().load();
        set({ profile: null });
      },

      async refresh() {
        try {
          const profile = await profiles.session();
          set({ profile });
        } catch (failure) {
          set({ error: errorText(failure) });
        }
      },

      adopt(profile) {
        set({ profile });
      },

      clearError() {
        set({ error: null });
      },
    };
  });
}

export const useSessionStore = createSessionStore();
