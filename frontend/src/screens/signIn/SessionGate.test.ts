import { describe, expect, it } from "vitest";
import { gateView } from "./SessionGate";
import { profileOf } from "../../testKit/testProfiles";

const bootstrap = { first_run: false, profile_count: 1 };

describe("gateView", () => {
  it.each([
    ["not ready", { ready: false, profile: null, bootstrap: null, error: null }, "splash"],
    ["not ready even with a profile", { ready: false, profile: profileOf(), bootstrap, error: null }, "splash"],
    [
      "first load failed",
      { ready: true, profile: null, bootstrap: null, error: "Could not read the profiles: x" },
      "open-failure",
    ],
    ["later load failed", { ready: true, profile: null, bootstrap, error: "x" }, "sign-in"],
    ["nobody signed in", { ready: true, profile: null, bootstrap, error: null }, "sign-in"],
    [
      "must change password",
      { ready: true, profile: profileOf({ must_change_password: true, role: "admin" }), bootstrap, error: null },
      "password-change",
    ],
    [
      "admin without features",
      { ready: true, profile: profileOf({ role: "admin", features: null }), bootstrap, error: null },
      "feature-setup",
    ],
    [
      "admin with an empty list",
      { ready: true, profile: profileOf({ role: "admin", features: [] }), bootstrap, error: null },
      "app",
    ],
    [
      "member without features",
      { ready: true, profile: profileOf({ role: "member", features: null }), bootstrap, error: null },
      "app",
    ],
    ["signed in with a stale error", { ready: true, profile: profileOf(), bootstrap: null, error: "x" }, "app"],
  ] as const)("%s → %s", (_name, state, view) => {
    expect(gateView(state)).toBe(view);
  });
});
