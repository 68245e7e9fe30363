// The road a newcomer takes on a fresh vault: sign in as "admin" with the
// installer's password, choose a new one, choose the features, work in the
// signed-in layout; then a member made by the administrator, and the
// throttle on wrong passwords.
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserSuite, callBackEnd, eventually, shots, visible } from "./harness.mjs";

const INITIAL = "Printed-By-The-Installer-42";
const ADMIN_PASSWORD = "Keeper-of-the-Vault-2026";
const MEMBER_PASSWORD = "Sam-Writes-Daily-88";

const NO_MATCH = "That username and password do not match.";

async function alertText(page) {
  const alert = await visible(page.getByRole("alert"));
  return (await alert.textContent()).trim();
}

/** Waits until the page's alert says `expected` (a text, a RegExp or a check); its text. */
function alertSays(page, expected, what = "the alert") {
  return eventually(what, () => alertText(page), expected);
}

const path = (page) => new URL(page.url()).pathname;

async function signIn(page, username, password) {
  await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
  await page.getByLabel("Username", { exact: true }).fill(username);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign in" }).click();
}

/** Waits until the features navigation shows labels that pass `expected`; the labels. */
function navShows(page, what, expected) {
  return eventually(what, () => navLabels(page), expected);
}

async function navLabels(page) {
  const nav = await visible(page.getByRole("navigation", { name: "Features" }));
  const labels = await nav.getByRole("button").allTextContents();
  return labels.map((text) => text.replace(/\d+$|Ctrl\+K$/, "").trim());
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1280, height: 800 },
  checkPageErrors: false,
  prepare({ page }) {
    // The names of the calls the page sent, and of those answered.
    const sent = [];
    const answered = [];
    const callName = (request) => {
      const address = new URL(request.url()).pathname;
      return address.startsWith("/ipc/") ? decodeURIComponent(address.slice(5)) : null;
    };
    page.on("request", (request) => {
      const name = callName(request);
      if (name) sent.push(name);
    });
    page.on("requestfinished", (request) => {
      const name = callName(request);
      if (name) answered.push(name);
    });
    return { sent, answered };
  },

  tests: [
    [
      "the first sign-in offers admin, focuses the password and shows none",
      async ({ serve, page }) => {
        await page.goto(serve.url);
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        await eventually("the key to leave the address", () => new URL(page.url()).hash, "");
        await eventually(
          "the key in session storage",
          () => page.evaluate(() => sessionStorage.getItem("ostravell.bridge.v1")),
          serve.key,
        );
        await eventually(
          "the offered username",
          () => page.getByLabel("Username", { exact: true }).inputValue(),
          "admin",
        );
        await eventually(
          "the focus on the password",
          () => page.evaluate(() => document.activeElement?.getAttribute("autocomplete")),
          "current-password",
        );
        await eventually(
          "the password field's type",
          () => page.getByLabel("Password", { exact: true }).getAttribute("type"),
          "password",
        );
        assert.ok(!(await page.content()).includes(INITIAL), "the initial password is nowhere on the page");
        await eventually("Sign in disabled", () => page.getByRole("button", { name: "Sign in" }).isDisabled(), true);
        await page.screenshot({ path: join(shots, "sign-in.png") });
      },
    ],
    [
      "a blank username keeps Sign in disabled; a wrong password shows the back-end's message",
      async ({ page }) => {
        await page.getByLabel("Username", { exact: true }).fill("   ");
        await page.getByLabel("Password", { exact: true }).fill("whatever-it-is");
        await eventually(
          "Sign in disabled for a blank username",
          () => page.getByRole("button", { name: "Sign in" }).isDisabled(),
          true,
        );
        await signIn(page, "admin", "not-the-password");
        await alertSays(page, NO_MATCH);
        await page.getByLabel("Password", { exact: true }).fill("x");
        await eventually("typing to clear the message", () => page.getByRole("alert").count(), 0);
      },
    ],
    [
      "the initial password signs in and forces a new password",
      async ({ page }) => {
        await signIn(page, "admin", INITIAL);
        await visible(page.getByRole("heading", { name: "Choose your own password" }));
        await eventually(
          "the focus on the current password",
          () => page.evaluate(() => document.activeElement?.getAttribute("autocomplete")),
          "current-password",
        );
        // Where the password came from, in words true of both its sources (nothing was printed for the variable).
        await visible(
          page.getByText(
            "The password you just used is this installation's initial password, given by the environment variable OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD or the file initial_admin_password in the configuration folder, so it has to go.",
            { exact: false },
          ),
        );
        await page.screenshot({ path: join(shots, "password-change.png") });
      },
    ],
    [
      "the password change checks the form first, then shows the back-end's refusals",
      async ({ page, sent }) => {
        const current = page.getByLabel("Current password", { exact: true });
        const next = page.getByLabel("New password", { exact: true });
        const again = page.getByLabel("New password again", { exact: true });
        const save = page.getByRole("button", { name: "Save password and continue" });

        // Tab goes from one new field to the other; the reveal button comes after both.
        await next.focus();
        const focusedName = () =>
          page.evaluate(
            () =>
              document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.labels?.[0]?.textContent,
          );
        await page.keyboard.press("Tab");
        await eventually("the focus in the repeated field after Tab", focusedName, "New password again");
        await page.keyboard.press("Tab");
        await eventually("the focus on the reveal button after the fields", focusedName, "Show passwords");
        // It is still drawn at the end of the new password's field.
        const toggle = await page.getByRole("button", { name: "Show passwords" }).boundingBox();
        const field = await next.boundingBox();
        assert.ok(
          toggle.x > field.x + field.width / 2 && toggle.x + toggle.width <= field.x + field.width,
          "the toggle at the field's right end",
        );
        assert.ok(
          toggle.y >= field.y && toggle.y + toggle.height <= field.y + field.height,
          "the toggle inside the field's height",
        );

        // The default password, also in other letter case, is not ticked as "Not the default password".
        const notDefault = page.getByRole("listitem").filter({ hasText: "Not the default password" });
        await current.fill(INITIAL);
        for (const [typed, mark] of [
          [INITIAL, "Not met"],
          [INITIAL.toUpperCase(), "Not met"],
          [ADMIN_PASSWORD, "Met"],
        ]) {
          await next.fill(typed);
          await visible(notDefault.getByLabel(mark, { exact: true }));
        }
        await next.fill("ADMIN123");
        await again.fill("ADMIN123");
        const before = sent.length;
        await save.click();
        await alertSays(page, "That password is your username. Choose something private.");
        assert.equal(sent.slice(before).includes("profile_change_password"), false, "nothing was sent");

        await next.fill(ADMIN_PASSWORD);
        await again.fill(`${ADMIN_PASSWORD}x`);
        await visible(page.getByText("The two do not match yet."));
        await save.click();
        await alertSays(page, "The two new passwords do not match.");

        // Keeping the installer's password is the back-end's refusal; its text never repeats the password.
        await next.fill(INITIAL.toUpperCase());
        await again.fill(INITIAL.toUpperCase());
        await save.click();
        const refusal = await alertSays(
          page,
          function theBackEndsRefusal(text) {
            return text.length > 0 && text !== "The two new passwords do not match.";
          },
          "the back-end's refusal",
        );
        assert.ok(!refusal.toLowerCase().includes(INITIAL.toLowerCase()), refusal);
        assert.ok(sent.includes("profile_change_password"));

        await current.fill("wrong-current-password");
        await next.fill(ADMIN_PASSWORD);
        await again.fill(ADMIN_PASSWORD);
        await save.click();
        await alertSays(page, "Your current password is not right.");

        await current.fill(INITIAL);
        await save.click();
        await visible(page.getByRole("heading", { name: /^What should .+ show\?$/ }));
      },
    ],
    [
      "the set-up screen saves the ticked features and opens the layout",
      async ({ page }) => {
        await visible(page.getByRole("button", { name: "Save and open with 21 features" }));
        await page.screenshot({ path: join(shots, "feature-setup.png"), fullPage: true });
        await page.getByRole("checkbox", { name: /Whiteboard/ }).click();
        await page.getByRole("checkbox", { name: /^Discord/ }).click();
        await eventually(
          "Whiteboard unticked",
          () => page.getByRole("checkbox", { name: /Whiteboard/ }).getAttribute("aria-checked"),
          "false",
        );
        await page.getByRole("button", { name: "Save and open with 19 features" }).click();
        await visible(page.getByRole("navigation", { name: "Features" }));
        await eventually("the dashboard's address", () => path(page), "/dashboard");
        const labels = await navShows(
          page,
          "19 features and the administrator's Profiles entry",
          (shown) => shown.length === 20,
        );
        assert.ok(!labels.includes("Whiteboard") && !labels.includes("Discord"));
        assert.equal(labels[0], "Dashboard");
        assert.equal(labels.at(-1), "Profiles");
        await visible(page.getByText("Admin", { exact: true }));
        await page.screenshot({ path: join(shots, "signed-in-layout.png") });
      },
    ],
    [
      "a switched-off feature stays closed when its address is typed",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/whiteboard`);
        await visible(page.getByRole("heading", { name: "Whiteboard is not available to this profile" }));
        await visible(page.getByText("Tick it on the Profiles screen to bring it back."));
        await page.getByRole("button", { name: "Back to the dashboard" }).click();
        await eventually("the dashboard's address", () => path(page), "/dashboard");
      },
    ],
    [
      "a reload keeps the profile signed in, also on a deeper address",
      async ({ serve, page }) => {
        await page.reload();
        await visible(page.getByRole("navigation", { name: "Features" }));
        await eventually(
          "no sign-in screen",
          () => page.getByRole("heading", { name: "Who is using this vault?" }).count(),
          0,
        );
        await eventually("the dashboard's address", () => path(page), "/dashboard");
        await page.goto(`${serve.origin}/documents/some-note`);
        await page.reload();
        // A note id that names no note: the note page ends in its empty state.
        await visible(page.getByRole("heading", { name: "Select a document", exact: true }));
        await eventually("the note's address kept", () => path(page), "/documents/some-note");
        await page.goto(`${serve.origin}/`);
        await visible(page.getByRole("heading", { name: "Dashboard", exact: true }));
        await eventually("the dashboard's address", () => path(page), "/dashboard");
      },
    ],
    [
      "the administrator creates a member with two features",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/profiles`);
        await visible(page.getByRole("heading", { name: "Profiles", exact: true }));
        await visible(page.getByTestId("profile-admin").getByText("you", { exact: true }));
        await page.getByRole("button", { name: "New profile" }).click();
        await page.getByPlaceholder("sam.jones").fill("  Sam.Jones ");
        await page.getByPlaceholder("Sam Jones").fill("Sam Jones");
        await page.getByPlaceholder("at least 8 characters").fill("Sam.Jones1");
        await page.getByPlaceholder("type it once more").fill("Sam.Jones1");
        await page.getByRole("button", { name: "Create profile" }).click();
        await alertSays(page, "That password is your username. Choose something private.");
        await page.getByPlaceholder("at least 8 characters").fill(MEMBER_PASSWORD);
        await page.getByPlaceholder("type it once more").fill(MEMBER_PASSWORD);
        await page.getByRole("button", { name: "Clear" }).click();
        await page.getByRole("checkbox", { name: /^Tasks/ }).click();
        await page.getByRole("checkbox", { name: /^Daily Notes/ }).click();
        await page.getByRole("button", { name: "Create profile" }).click();
        const status = await visible(page.getByRole("status"));
        await eventually("the saved message", async () => (await status.textContent()).trim(), "Saved Sam Jones.");
        const card = await visible(page.getByTestId("profile-sam.jones"));
        await visible(card.getByText("@sam.jones"));
        await visible(card.getByText("2 features"));
        await visible(card.getByText("never signed in"));
        await page.screenshot({ path: join(shots, "profiles.png"), fullPage: true });
      },
    ],
    [
      "the member sees only its features and cannot open the profiles",
      async ({ serve, page }) => {
        await page.getByRole("button", { name: "Lock the vault" }).click();
        await signIn(page, "sam.jones", MEMBER_PASSWORD);
        await visible(page.getByRole("navigation", { name: "Features" }));
        await navShows(page, "the member's features", ["Daily Notes", "Tasks"]);
        await eventually("no Profiles entry", () => page.getByRole("button", { name: "Profiles" }).count(), 0);
        await page.goto(`${serve.origin}/`);
        await visible(page.getByRole("heading", { name: "Dashboard is not available to this profile" }));
        await eventually("the dashboard's address", () => path(page), "/dashboard");
        await visible(page.getByText("Only an admin can tick it on for this profile."));
        await visible(page.getByText("Member", { exact: true }));
        await page.screenshot({ path: join(shots, "member-unavailable.png") });

        await page.goto(`${serve.origin}/profiles`);
        await visible(page.getByRole("heading", { name: "Profiles are an admin screen" }));
        await page.goto(`${serve.origin}/graph`);
        await visible(page.getByRole("heading", { name: "Graph View is not available to this profile" }));
        await page.goto(`${serve.origin}/tasks`);
        await visible(page.getByRole("heading", { name: "Tasks", exact: true }));
      },
    ],
    [
      "the back-end refuses the administrator's commands to a member",
      async ({ serve }) => {
        assert.deepEqual(await callBackEnd(serve, "profile_list"), { err: "Only an admin can do that." });
      },
    ],
    [
      "five wrong passwords lock the name, even for the right password",
      async ({ page, answered }) => {
        await page.getByRole("button", { name: "Lock the vault" }).click();
        // Each answer is waited for before the next attempt: the alerts of two
        // attempts read alike.
        const signInsAnswered = () => answered.filter((name) => name === "profile_login").length;
        for (let attempt = 1; attempt <= 5; attempt++) {
          const before = signInsAnswered();
          await signIn(page, "sam.jones", `wrong-password-${attempt}`);
          await eventually(`the answer to wrong password ${attempt}`, signInsAnswered, (count) => count > before);
          await alertSays(page, NO_MATCH, `the alert of wrong password ${attempt}`);
        }
        await signIn(page, "sam.jones", MEMBER_PASSWORD);
        const locked = await alertSays(
          page,
          /^Too many wrong passwords\. Try again in \d+ seconds\.$/,
          "the lock's alert",
        );
        const seconds = Number(/in (\d+) seconds/.exec(locked)[1]);
        assert.ok(seconds >= 1 && seconds <= 60, locked);
        // Another name is not held back.
        await signIn(page, "admin", ADMIN_PASSWORD);
        await visible(page.getByRole("navigation", { name: "Features" }));
      },
    ],
  ],
});
