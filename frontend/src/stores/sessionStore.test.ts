import { describe, expect, it } from "vitest";
import { createSessionStore } from "./sessionStore";
import { fakeBridge } from "../testKit/testBridge";
import { profileOf } from "../testKit/testProfiles";

const bootstrap = { first_run: true, profile_count: 1 };

describe("SessionStore.load", () => {
  it("takes the facts and the signed-in profile", async () => {
    const admin = profileOf({ role: "admin" });
    const store = createSessionStore(fakeBridge({ profiles_bootstrap: bootstrap, profile_session: admin }).call);
    await store.getState().load();
    expect(store.getState()).toMatchObject({ ready: true, bootstrap, profile: admin, error: null });
  });

  it("a failing bootstrap leaves bootstrap null and sets the error", async () => {
    const store = createSessionStore(
      fakeBridge({
        profiles_bootstrap: () => {
          throw "Could not read the profiles: disk I/O error";
        },
        profile_session: null,
      }).call,
    );
    await store.getState().load();
    expect(store.getState()).toMatchObject({
      ready: true,
      bootstrap: null,
      profile: null,
      error: "Could not read the profiles: disk I/O error",
    });
  });

  it("a later failing load keeps the earlier bootstrap", async () => {
    let fail = false;
    const store = createSessionStore(
      fakeBridge({
        profiles_bootstrap: () => {
          if (fail) throw new Error("gone");
          return bootstrap;
        },
        profile_session: null,
      }).call,
    );
    await store.getState().load();
    fail = true;
    await store.getState().load();
    expect(store.getState()).toMatchObject({ bootstrap, error: "gone" });
  });
});

describe("SessionStore calls that answer a profile", () => {
  const cases = [
    ["signIn", "profile_login", ["Admin", "pw"], { username: "Admin", password: "pw" }],
    ["changePassword", "profile_change_password", ["old", "new"], { currentPassword: "old", newPassword: "new" }],
    ["saveFeatures", "profile_set_features", [["tasks", "daily"]], { features: ["tasks", "daily"] }],
  ] as const;

  it.each(cases)("%s sends %s and adopts the answer", async (action, command, args, sent) => {
    const answer = profileOf({ features: ["tasks"] });
    const bridge = fakeBridge({ [command]: answer });
    const store = createSessionStore(bridge.call);
    const run = store.getState()[action] as (...a: unknown[]) => Promise<boolean>;
    const pending = run(...args);
    expect(store.getState().busy).toBe(true);
    expect(await pending).toBe(true);
    expect(bridge.calls).toEqual([{ name: command, args: sent }]);
    expect(store.getState()).toMatchObject({ profile: answer, busy: false, error: null });
  });

  it.each(cases)("%s shows the back-end's refusal unchanged", async (action, command, args) => {
    const bridge = fakeBridge({
      [command]: () => {
        throw "That username and password do not match.";
      },
    });
    const store = createSessionStore(bridge.call);
    const run = store.getState()[action] as (...a: unknown[]) => Promise<boolean>;
    expect(await run(...args)).toBe(false);
    expect(store.getState()).toMatchObject({ busy: false, error: "That username and password do not match." });
  });
});

describe("SessionStore.lock and refresh", () => {
  it("lock signs the page out and reloads the facts even when logout fails", async () => {
    const bridge = fakeBridge({
      profile_logout: () => {
        throw "Command profile_logout not found";
      },
      profiles_bootstrap: { first_run: false, profile_count: 2 },
      profile_session: null,
    });
    const store = createSessionStore(bridge.call);
    store.getState().adopt(profileOf());
    await store.getState().lock();
    expect(bridge.names()).toEqual(["profile_logout", "profiles_bootstrap", "profile_session"]);
    expect(store.getState()).toMatchObject({ profile: null, error: null, ready: true });
  });

  it("refresh failing keeps the profile and sets the error", async () => {
    const store = createSessionStore(
      fakeBridge({
        profile_session: () => {
          throw "Could not read that profile: locked";
        },
      }).call,
    );
    const profile = profileOf();
    store.getState().adopt(profile);
    await store.getState().refresh();
    expect(store.getState()).toMatchObject({ profile, error: "Could not read that profile: locked" });
    store.getState().clearError();
    expect(store.getState().error).toBeNull();
  });
});
