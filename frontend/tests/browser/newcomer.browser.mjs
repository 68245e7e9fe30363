// The road a newcomer takes on a fresh vault: sign in as "admin" with the
// installer's password, choose a new one, choose the features, work in the
// signed-in layout; then a member made by the administrator, and the
// throttle on wrong passwords.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { openBrowser, shots, startServe, visible } from "./harness.mjs";

const INITIAL = "Printed-By-The-Installer-42";
const ADMIN_PASSWORD = "Keeper-of-the-Vault-2026";
const MEMBER_PASSWORD = "Sam-Writes-Daily-88";

const NO_MATCH = "That username and password do not match.";

async function alertText(page) {
  const alert = await visible(page.getByRole("alert"));
  return (await alert.textContent()).trim();
}

async function signIn(page, username, password) {
  await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
  await page.getByLabel("Username", { exact: true }).fill(username);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign in" }).click();
}

async function navLabels(page) {
  const nav = await visible(page.getByRole("navigation", { name: "Features" }));
  const labels = await nav.getByRole("button").allTextContents();
  return labels.map((text) => text.replace(/\d+$|Ctrl\+K$/, "").trim());
}

export default {
  async setup() {
    mkdirSync(shots, { recursive: true });
    const serve = await startServe({ initialPassword: INITIAL });
    const browser = await openBrowser({ width: 1280, height: 800 });
    const sent = [];
    browser.page.on("request", (request) => {
      const path = new URL(request.url()).pathname;
      if (path.startsWith("/ipc/")) sent.push(decodeURIComponent(path.slice(5)));
    });
    return { serve, browser, page: browser.page, sent };
  },

  async teardown({ serve, browser }) {
    await browser?.close();
    const result = await serve?.stop();
    assert.equal(result?.code, 0, "ostravellium-serve ends with status 0 on SIGTERM");
  },

  tests: [
    [
      "the first sign-in offers admin, focuses the password and shows none",
      async ({ serve, page }) => {
        await page.goto(serve.url);
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        assert.equal(new URL(page.url()).hash, "", "the key leaves the address");
        assert.equal(await page.evaluate(() => sessionStorage.getItem("ostravell.bridge.v1")), serve.key);
        assert.equal(await page.getByLabel("Username", { exact: true }).inputValue(), "admin");
        const focused = await page.evaluate(() => document.activeElement?.getAttribute("autocomplete"));
        assert.equal(focused, "current-password");
        assert.equal(await page.getByLabel("Password", { exact: true }).getAttribute("type"), "password");
        assert.ok(!(await page.content()).includes(INITIAL), "the initial password is nowhere on the page");
        assert.equal(await page.getByRole("button", { name: "Sign in" }).isDisabled(), true);
        await page.screenshot({ path: join(shots, "sign-in.png") });
      },
    ],
    [
      "a blank username keeps Sign in disabled; a wrong password shows the back-end's message",
      async ({ page }) => {
        await page.getByLabel("Username", { exact: true }).fill("   ");
        await page.getByLabel("Password", { exact: true }).fill("whatever-it-is");
        assert.equal(await page.getByRole("button", { name: "Sign in" }).isDisabled(), true);
        await signIn(page, "admin", "not-the-password");
        assert.equal(await alertText(page), NO_MATCH);
        await page.getByLabel("Password", { exact: true }).fill("x");
        assert.equal(await page.getByRole("alert").count(), 0, "typing clears the message");
      },
    ],
    [
      "the initial password signs in and forces a new password",
      async ({ page }) => {
        await signIn(page, "admin", INITIAL);
        await visible(page.getByRole("heading", { name: "Choose your own password" }));
        const focused = await page.evaluate(() => document.activeElement?.getAttribute("autocomplete"));
        assert.equal(focused, "current-password");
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

        await current.fill(INITIAL);
        await next.fill("ADMIN123");
        await again.fill("ADMIN123");
        const before = sent.length;
        await save.click();
        assert.equal(await alertText(page), "That password is your username. Choose something private.");
        assert.equal(sent.slice(before).includes("profile_change_password"), false, "nothing was sent");

        await next.fill(ADMIN_PASSWORD);
        await again.fill(`${ADMIN_PASSWORD}x`);
        await visible(page.getByText("The two do not match yet."));
        await save.click();
        assert.equal(await alertText(page), "The two new passwords do not match.");

        // Keeping the installer's password is the back-end's refusal; its text never repeats the password.
        await next.fill(INITIAL.toUpperCase());
        await again.fill(INITIAL.toUpperCase());
        await save.click();
        const refusal = await alertText(page);
        assert.ok(refusal.length > 0 && !refusal.toLowerCase().includes(INITIAL.toLowerCase()), refusal);
        assert.ok(sent.includes("profile_change_password"));

        await current.fill("wrong-current-password");
        await next.fill(ADMIN_PASSWORD);
        await again.fill(ADMIN_PASSWORD);
        await save.click();
        assert.equal(await alertText(page), "Your current password is not right.");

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
        assert.equal(await page.getByRole("checkbox", { name: /Whiteboard/ }).getAttribute("aria-checked"), "false");
        await page.getByRole("button", { name: "Save and open with 19 features" }).click();
        await visible(page.getByRole("navigation", { name: "Features" }));
        assert.equal(new URL(page.url()).pathname, "/dashboard");
        const labels = await navLabels(page);
        assert.equal(labels.length, 20, "19 features and the administrator's Profiles entry");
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
        assert.equal(new URL(page.url()).pathname, "/dashboard");
      },
    ],
    [
      "a reload keeps the profile signed in, also on a deeper address",
      async ({ serve, page }) => {
        await page.reload();
        await visible(page.getByRole("navigation", { name: "Features" }));
        assert.equal(await page.getByRole("heading", { name: "Who is using this vault?" }).count(), 0);
        assert.equal(new URL(page.url()).pathname, "/dashboard");
        await page.goto(`${serve.origin}/documents/some-note`);
        await page.reload();
        // A note id that names no note: the note page ends in its empty state.
        await visible(page.getByRole("heading", { name: "Select a document", exact: true }));
        assert.equal(new URL(page.url()).pathname, "/documents/some-note");
        await page.goto(`${serve.origin}/`);
        await visible(page.getByRole("heading", { name: "Dashboard", exact: true }));
        assert.equal(new URL(page.url()).pathname, "/dashboard");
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
        assert.equal(await alertText(page), "That password is your username. Choose something private.");
        await page.getByPlaceholder("at least 8 characters").fill(MEMBER_PASSWORD);
        await page.getByPlaceholder("type it once more").fill(MEMBER_PASSWORD);
        await page.getByRole("button", { name: "Clear" }).click();
        await page.getByRole("checkbox", { name: /^Tasks/ }).click();
        await page.getByRole("checkbox", { name: /^Daily Notes/ }).click();
        await page.getByRole("button", { name: "Create profile" }).click();
        const status = await visible(page.getByRole("status"));
        assert.equal((await status.textContent()).trim(), "Saved Sam Jones.");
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
        assert.deepEqual(await navLabels(page), ["Daily Notes", "Tasks"]);
        assert.equal(await page.getByRole("button", { name: "Profiles" }).count(), 0);
        await page.goto(`${serve.origin}/`);
        await visible(page.getByRole("heading", { name: "Dashboard is not available to this profile" }));
        assert.equal(new URL(page.url()).pathname, "/dashboard");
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
      async ({ page }) => {
        const answer = await page.evaluate(async () => {
          const response = await fetch("/ipc/profile_list", {
            method: "POST",
            headers: { "Content-Type": "application/json", "X-Ostravellium-Key": sessionStorage.getItem("ostravell.bridge.v1") },
            body: "{}",
          });
          return response.text();
        });
        assert.deepEqual(JSON.parse(answer), { err: "Only an admin can do that." });
      },
    ],
    [
      "five wrong passwords lock the name, even for the right password",
      async ({ page }) => {
        await page.getByRole("button", { name: "Lock the vault" }).click();
        for (let attempt = 1; attempt <= 5; attempt++) {
          await signIn(page, "sam.jones", `wrong-password-${attempt}`);
          assert.equal(await alertText(page), NO_MATCH, `attempt ${attempt}`);
        }
        await signIn(page, "sam.jones", MEMBER_PASSWORD);
        const locked = await alertText(page);
        assert.match(locked, /^Too many wrong passwords\. Try again in \d+ seconds\.$/);
        const seconds = Number(/in (\d+) seconds/.exec(locked)[1]);
        assert.ok(seconds >= 1 && seconds <= 60, locked);
        // Another name is not held back.
        await signIn(page, "admin", ADMIN_PASSWORD);
        await visible(page.getByRole("navigation", { name: "Features" }));
      },
    ],
  ],
};
