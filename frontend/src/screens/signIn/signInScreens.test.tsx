// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { FeatureSetupScreen } from "./FeatureSetupScreen";
import { PasswordChangeScreen } from "./PasswordChangeScreen";
import { SessionGate } from "./SessionGate";
import { SignInScreen } from "./SignInScreen";
import { useSessionStore } from "../../stores/sessionStore";
import { renderAt, resetPage, signedIn } from "../../testKit/testDom";
import { fakeBridge } from "../../testKit/testBridge";
import { profileOf } from "../../testKit/testProfiles";

afterEach(resetPage);

const input = (label: string) => screen.getByLabelText(label, { selector: "input" }) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(input(label), { target: { value } });

describe("SignInScreen", () => {
  it("on the first run starts with admin and the focus in the password", () => {
    useSessionStore.setState({ ready: true, bootstrap: { first_run: true, profile_count: 1 } });
    renderAt("/", <SignInScreen />);
    expect(input("Username").value).toBe("admin");
    expect(document.activeElement).toBe(input("Password"));
    expect(input("Password").type).toBe("password");
  });

  it("later starts empty with the focus in the username; blanks keep the button disabled", () => {
    useSessionStore.setState({ ready: true, bootstrap: { first_run: false, profile_count: 2 } });
    renderAt("/", <SignInScreen />);
    expect(input("Username").value).toBe("");
    expect(document.activeElement).toBe(input("Username"));
    type("Username", "   ");
    type("Password", "secret-secret");
    expect(screen.getByRole("button", { name: "Sign in" })).toHaveProperty("disabled", true);
    type("Username", "sam");
    expect(screen.getByRole("button", { name: "Sign in" })).toHaveProperty("disabled", false);
  });

  it("sends the username as typed, shows the refusal, and typing clears it", async () => {
    const ipc = fakeBridge({
      profile_login: () => {
        throw "That username and password do not match.";
      },
    }).install();
    useSessionStore.setState({ ready: true, bootstrap: { first_run: false, profile_count: 2 } });
    renderAt("/", <SignInScreen />);
    type("Username", " Sam ");
    type("Password", "pw");
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "That username and password do not match.");
    expect(ipc.calls).toEqual([{ name: "profile_login", args: { username: " Sam ", password: "pw" } }]);
    type("Password", "pw2");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("the reveal toggle shows the password as text", () => {
    useSessionStore.setState({ ready: true, bootstrap: null });
    renderAt("/", <SignInScreen />);
    fireEvent.click(screen.getByRole("button", { name: "Show password" }));
    expect(input("Password").type).toBe("text");
    expect(screen.getByRole("button", { name: "Hide password" })).toBeTruthy();
  });
});

describe("PasswordChangeScreen", () => {
  const fill = (current: string, next: string, again: string) => {
    type("Current password", current);
    type("New password", next);
    type("New password again", again);
  };

  it("refuses the username plus 123 in other letter case before sending anything", () => {
    const ipc = fakeBridge({}).install();
    signedIn(profileOf({ username: "jordan", must_change_password: true }));
    renderAt("/", <PasswordChangeScreen />);
    fill("initial-one", "JORDAN123", "JORDAN123");
    fireEvent.click(screen.getByRole("button", { name: "Save password and continue" }));
    expect(screen.getByRole("alert").textContent).toBe("That password is your username. Choose something private.");
    expect(ipc.calls).toEqual([]);
  });

  it("marks the repetition and refuses a mismatch", () => {
    signedIn(profileOf({ must_change_password: true }));
    renderAt("/", <PasswordChangeScreen />);
    fill("initial-one", "a-long-password", "a-long-passwor");
    expect(screen.getByText("The two do not match yet.")).toBeTruthy();
    expect(input("New password again").getAttribute("aria-invalid")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "Save password and continue" }));
    expect(screen.getByRole("alert").textContent).toBe("The two new passwords do not match.");
    type("New password again", "a-long-password");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText("The two do not match yet.")).toBeNull();
  });

  it("is disabled while a field is empty, and the checklist follows the new password", () => {
    signedIn(profileOf({ username: "sam", must_change_password: true }));
    renderAt("/", <PasswordChangeScreen />);
    fill("x", "SAM", "");
    expect(screen.getByRole("button", { name: "Save password and continue" })).toHaveProperty("disabled", true);
    const rows = screen
      .getAllByRole("listitem")
      .map((row) => [row.textContent, row.querySelector("svg")?.getAttribute("class")]);
    expect(rows.map(([text]) => text)).toEqual([
      "At least 8 characters",
      "Not the default password",
      "Not your username",
    ]);
    expect(rows.map(([, icon]) => icon?.includes("lucide-check") ?? false)).toEqual([false, true, false]);
  });

  it("one reveal toggle shows all three fields", () => {
    signedIn(profileOf({ must_change_password: true }));
    renderAt("/", <PasswordChangeScreen />);
    fireEvent.click(screen.getByRole("button", { name: "Show passwords" }));
    expect(["Current password", "New password", "New password again"].map((label) => input(label).type)).toEqual([
      "text",
      "text",
      "text",
    ]);
  });
});

describe("FeatureSetupScreen", () => {
  it("counts the ticked features, disables the save with none and saves the selection's order", async () => {
    const ipc = fakeBridge({
      profile_set_features: (args: Record<string, unknown>) =>
        profileOf({ role: "admin", features: args.features as string[] }),
    }).install();
    signedIn(profileOf({ role: "admin", features: null, display_name: "Ada" }));
    renderAt("/", <FeatureSetupScreen />);
    expect(screen.getByRole("heading", { name: "What should Ada show?" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Save and open with 21 features" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    expect(screen.getByRole("button", { name: "Save and open with 0 features" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("checkbox", { name: /^Tasks/ }));
    expect(screen.getByRole("button", { name: "Save and open with 1 feature" })).toHaveProperty("disabled", false);
    fireEvent.click(screen.getByRole("checkbox", { name: /^Daily Notes/ }));
    fireEvent.click(screen.getByRole("button", { name: "Save and open with 2 features" }));
    await waitFor(() => expect(useSessionStore.getState().profile?.features).toEqual(["tasks", "daily"]));
    expect(ipc.calls[0]).toEqual({ name: "profile_set_features", args: { features: ["tasks", "daily"] } });
  });

  it("the other button saves every feature in catalogue order", async () => {
    const ipc = fakeBridge({
      profile_set_features: (args: Record<string, unknown>) =>
        profileOf({ role: "admin", features: args.features as string[] }),
    }).install();
    signedIn(profileOf({ role: "admin", features: ["tasks"] }));
    renderAt("/", <FeatureSetupScreen />);
    expect(screen.getByRole("checkbox", { name: /^Tasks/ }).getAttribute("aria-checked")).toBe("true");
    expect(screen.getByRole("checkbox", { name: /^Graph View/ }).getAttribute("aria-checked")).toBe("false");
    fireEvent.click(screen.getByRole("button", { name: "Open with every feature" }));
    await waitFor(() => expect(ipc.calls).toHaveLength(1));
    expect((ipc.calls[0]!.args.features as string[]).slice(0, 3)).toEqual(["dashboard", "documents", "search"]);
  });
});

describe("SessionGate", () => {
  it("shows the splash, then the open-failure page when the first load fails", async () => {
    fakeBridge({
      profiles_bootstrap: () => {
        throw "Could not read the profiles: database is locked";
      },
      profile_session: null,
    }).install();
    renderAt("/", <SessionGate>app</SessionGate>);
    expect(screen.getByText("Opening the vault…")).toBeTruthy();
    expect(await screen.findByRole("heading", { name: "The vault could not be opened" })).toBeTruthy();
    expect(screen.getByText("Could not read the profiles: database is locked")).toBeTruthy();
  });

  it("a signed-in member with every feature goes straight to the application", async () => {
    fakeBridge({
      profiles_bootstrap: { first_run: false, profile_count: 2 },
      profile_session: profileOf({ features: null }),
    }).install();
    renderAt("/", <SessionGate>the application</SessionGate>);
    expect(await screen.findByText("the application")).toBeTruthy();
  });

  it("an administrator without a list is set up first, after every sign-in", async () => {
    fakeBridge({
      profiles_bootstrap: { first_run: false, profile_count: 1 },
      profile_session: profileOf({ role: "admin", features: null }),
    }).install();
    renderAt("/", <SessionGate>the application</SessionGate>);
    expect(await screen.findByText("Set up this vault")).toBeTruthy();
    await act(async () => {
      useSessionStore.getState().adopt(profileOf({ role: "admin", features: [] }));
    });
    expect(screen.getByText("the application")).toBeTruthy();
  });
});
