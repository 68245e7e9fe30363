// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Profile } from "../../backend/records";
import { useSessionStore } from "../../stores/sessionStore";
import { renderAt, resetPage, signedIn } from "../../testKit/testDom";
import { fakeBridge } from "../../testKit/testBridge";
import { profileOf } from "../../testKit/testProfiles";
import { ProfilesScreen } from "./ProfilesScreen";

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

const admin = profileOf({
  id: 1,
  username: "admin",
  display_name: "Ada",
  role: "admin",
  features: null,
  last_login_at: new Date().toISOString(),
});
const sam = profileOf({
  id: 2,
  username: "sam",
  display_name: "",
  role: "member",
  features: ["tasks", "zz-unknown"],
  must_change_password: true,
});

function open(list: Profile[], extra: Record<string, unknown> = {}) {
  const ipc = fakeBridge({ profile_list: () => list, ...extra }).install();
  signedIn(admin);
  renderAt("/profiles", <ProfilesScreen />);
  return ipc;
}

const card = async (username: string) => within(await screen.findByTestId(`profile-${username}`));

describe("ProfilesScreen", () => {
  it("lists the cards with badges, feature counts and sign-in ages", async () => {
    open([admin, sam]);
    expect(screen.getByText("Reading the profiles…")).toBeTruthy();
    const ada = await card("admin");
    expect(ada.getByText("you")).toBeTruthy();
    expect(ada.getByText("admin")).toBeTruthy();
    expect(ada.getByText("21 features")).toBeTruthy();
    expect(ada.getByText("just now")).toBeTruthy();
    expect(ada.getByRole("button", { name: "Delete" })).toHaveProperty("disabled", true);
    expect(ada.getByRole("button", { name: "Delete" }).getAttribute("title")).toBe(
      "You cannot delete the profile you are signed in with",
    );
    const other = await card("sam");
    expect(other.getByText("sam", { selector: "span.font-medium" })).toBeTruthy();
    expect(other.getByText("1 feature")).toBeTruthy();
    expect(other.getByText("must change password")).toBeTruthy();
    expect(other.getByText("never signed in")).toBeTruthy();
    expect(other.getByText("SA")).toBeTruthy();
    expect(other.getByRole("button", { name: "Delete" }).getAttribute("title")).toBe("Delete this profile");
  });

  it("a new profile is checked before sending and created as typed", async () => {
    const ipc = open([admin], {
      profile_create: (args: Record<string, unknown>) => ({
        ...sam,
        id: 3,
        username: "sam.jones",
        display_name: "Sam Jones",
        ...(args.profile as object),
      }),
    });
    await card("admin");
    fireEvent.click(screen.getByRole("button", { name: "New profile" }));
    fireEvent.change(screen.getByPlaceholderText("sam.jones"), { target: { value: "  Sam.Jones " } });
    fireEvent.change(screen.getByPlaceholderText("Sam Jones"), { target: { value: "Sam Jones" } });
    fireEvent.change(screen.getByPlaceholderText("at least 8 characters"), { target: { value: "sam.jones1" } });
    fireEvent.change(screen.getByPlaceholderText("type it once more"), { target: { value: "sam.jones1" } });
    fireEvent.click(screen.getByRole("button", { name: "Create profile" }));
    expect(screen.getByRole("alert").textContent).toBe("That password is your username. Choose something private.");
    expect(ipc.names()).toEqual(["profile_list"]);

    fireEvent.change(screen.getByPlaceholderText("at least 8 characters"), { target: { value: "a-fine-password" } });
    fireEvent.change(screen.getByPlaceholderText("type it once more"), { target: { value: "a-fine-passwor" } });
    expect(screen.getByPlaceholderText("type it once more").className).toContain("border-destructive/70");
    fireEvent.click(screen.getByRole("button", { name: "Create profile" }));
    expect(screen.getByRole("alert").textContent).toBe("The two passwords do not match.");

    fireEvent.change(screen.getByPlaceholderText("type it once more"), { target: { value: "a-fine-password" } });
    fireEvent.click(screen.getByRole("button", { name: "Create profile" }));
    expect(await screen.findByRole("status")).toHaveProperty("textContent", "Saved Sam Jones.");
    const create = ipc.calls.find((c) => c.name === "profile_create");
    expect(create?.args).toEqual({
      profile: {
        username: "  Sam.Jones ",
        display_name: "Sam Jones",
        password: "a-fine-password",
        role: "member",
        features: expect.any(Array),
      },
    });
    expect((create?.args.profile as { features: string[] }).features).toHaveLength(21);
    expect(ipc.names().filter((n) => n === "profile_list")).toHaveLength(2);
  });

  it("a new member is not said to change the password on the Profiles screen, which members cannot open", async () => {
    open([admin]);
    await card("admin");
    fireEvent.click(screen.getByRole("button", { name: "New profile" }));
    const note = () => screen.getByText(/^Hand this password over yourself/).textContent;
    expect(note()).not.toMatch(/they can change it from the Profiles screen/);
    expect(note()).toMatch(/Members cannot open the Profiles screen/);
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "admin" } });
    expect(note()).toBe(
      "Hand this password over yourself; they can change it from the Profiles screen once they are in.",
    );
  });

  it("saving the signed-in profile refreshes the session so the sidebar follows", async () => {
    const ipc = open([admin], {
      profile_update: (args: Record<string, unknown>) => ({ ...admin, features: args.features }),
      profile_session: { ...admin, features: ["tasks"] },
    });
    fireEvent.click((await card("admin")).getByRole("button", { name: "Edit" }));
    expect(screen.getByRole("heading", { name: "Edit Ada" })).toBeTruthy();
    expect(screen.getByPlaceholderText("sam.jones")).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    fireEvent.click(screen.getByRole("checkbox", { name: /^Tasks/ }));
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await waitFor(() => expect(useSessionStore.getState().profile?.features).toEqual(["tasks"]));
    expect(ipc.calls.find((c) => c.name === "profile_update")?.args).toEqual({
      id: 1,
      displayName: "Ada",
      role: "admin",
      features: ["tasks"],
    });
    expect(screen.getByRole("status").textContent).toBe("Saved Ada.");
  });

  it("the back-end's refusal shows in the editor unchanged", async () => {
    open([admin], {
      profile_update: () => {
        throw "This is the only admin, so it has to stay an admin.";
      },
    });
    fireEvent.click((await card("admin")).getByRole("button", { name: "Edit" }));
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "member" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    expect(await screen.findByText("This is the only admin, so it has to stay an admin.")).toBeTruthy();
  });

  it("a password reset needs 8 characters and names the profile", async () => {
    const ipc = open([admin, sam], { profile_reset_password: { ...sam, must_change_password: true } });
    fireEvent.click((await card("sam")).getByRole("button", { name: "Password" }));
    expect(
      screen.getByText("Give sam a new password. They will have to replace it the next time they sign in."),
    ).toBeTruthy();
    const field = screen.getByPlaceholderText("new password");
    fireEvent.change(field, { target: { value: "1234567" } });
    expect(screen.getByRole("button", { name: "Set password" })).toHaveProperty("disabled", true);
    fireEvent.change(field, { target: { value: "12345678" } });
    fireEvent.click(screen.getByRole("button", { name: "Set password" }));
    expect(await screen.findByRole("status")).toHaveProperty(
      "textContent",
      "sam must choose a new password at their next sign-in.",
    );
    expect(ipc.calls.find((c) => c.name === "profile_reset_password")?.args).toEqual({
      id: 2,
      newPassword: "12345678",
    });
    expect(screen.queryByPlaceholderText("new password")).toBeNull();
  });

  it("deleting asks first and shows the back-end's refusal", async () => {
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    const ipc = open([admin, sam], {
      profile_delete: () => {
        throw "That profile no longer exists.";
      },
    });
    const other = await card("sam");
    fireEvent.click(other.getByRole("button", { name: "Delete" }));
    expect(confirm).toHaveBeenLastCalledWith("Delete the profile “sam”? Their notes stay in the vault.");
    expect(ipc.names()).not.toContain("profile_delete");
    fireEvent.click(other.getByRole("button", { name: "Delete" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "That profile no longer exists.");
  });
});
