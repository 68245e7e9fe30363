// A profile record for tests, with the fields a case cares about overridden.
import type { Profile } from "../backend/records";

export function profileOf(fields: Partial<Profile> = {}): Profile {
  return {
    id: 1,
    username: "sam",
    display_name: "Sam",
    role: "member",
    features: null,
    must_change_password: false,
    created_at: "2026-01-01T00:00:00Z",
    last_login_at: null,
    ...fields,
  };
}
