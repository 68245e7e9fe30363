// The profiles' calls: signing in and out, one's own password and features,
// and the administrator's profile list; one back-end command each. `call` is
// the door they go through: the page's `invoke`, or a test's stand-in.
import type { NewProfile } from "../records";
import { type Invoke, invoke } from "../invoke";

export function profileClient(call: Invoke = invoke) {
  return {
    bootstrap: () => call("profiles_bootstrap"),
    session: () => call("profile_session"),
    login: (username: string, password: string) => call("profile_login", { username, password }),
    logout: () => call("profile_logout"),
    changePassword: (currentPassword: string, newPassword: string) =>
      call("profile_change_password", { currentPassword, newPassword }),
    setFeatures: (features: string[]) => call("profile_set_features", { features }),
    list: () => call("profile_list"),
    create: (profile: NewProfile) => call("profile_create", { profile }),
    update: (id: number, displayName: string, role: string, features?: string[] | null) =>
      call("profile_update", { id, displayName, role, features }),
    resetPassword: (id: number, newPassword: string) => call("profile_reset_password", { id, newPassword }),
    delete: (id: number) => call("profile_delete", { id }),
  };
}
