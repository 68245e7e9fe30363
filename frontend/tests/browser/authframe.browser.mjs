// The frames before the application on a fresh vault: the brand line under
// the title on the sign-in, password-change and set-up screens, the feature
// picker's tick marks, and the sign-in screen after locking the vault in the
// same page as the first run (no reload between).
import { browserSuite, eventually, visible } from "./harness.mjs";

const INITIAL = "Printed-By-The-Installer-91";
const PASSWORD = "Frames-And-Ticks-of-2026";

/** The brand line as the person sees it (innerText follows text-transform). */
const brandLine = (page) =>
  page
    .getByText("Ostravellium", { exact: true })
    .locator("xpath=following-sibling::div[1]")
    .evaluate((line) => line.innerText);

/** The look of the first toggle's mark: its width, height, corner radius and, when ticked, its check's colour. */
const tickMark = (page, name) =>
  page.getByRole("checkbox", { name }).evaluate((toggle) => {
    const mark = toggle.querySelector("span");
    const box = mark.getBoundingClientRect();
    const check = mark.querySelector("svg");
    return {
      width: Math.round(box.width),
      height: Math.round(box.height),
      radius: parseFloat(getComputedStyle(mark).borderTopLeftRadius),
      check: check ? getComputedStyle(check).color : null,
    };
  });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1280, height: 900 },

  tests: [
    [
      'the sign-in, password-change and set-up frames write "Pro Edition" as the sidebar does',
      async ({ serve, page }) => {
        await page.goto(serve.url);
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        await eventually("the sign-in frame's brand line", () => brandLine(page), "Pro Edition");
        await page.getByLabel("Password", { exact: true }).fill(INITIAL);
        await page.getByRole("button", { name: "Sign in" }).click();
        await visible(page.getByRole("heading", { name: "Choose your own password" }));
        await eventually("the password-change frame's brand line", () => brandLine(page), "Pro Edition");
        await page.getByLabel("Current password", { exact: true }).fill(INITIAL);
        await page.getByLabel("New password", { exact: true }).fill(PASSWORD);
        await page.getByLabel("New password again", { exact: true }).fill(PASSWORD);
        await page.getByRole("button", { name: "Save password and continue" }).click();
        await visible(page.getByRole("button", { name: /^Save and open with \d+ features$/ }));
        await eventually("the set-up frame's brand line", () => brandLine(page), "Pro Edition");
      },
    ],
    [
      "the feature picker's toggles show a small square, filled with a white check when ticked",
      async ({ page }) => {
        const square = (mark) => mark.width === 16 && mark.height === 16 && mark.radius <= 4;
        await eventually(
          "a ticked toggle's mark: a square with a white check",
          () => tickMark(page, /^Whiteboard/),
          function whiteCheckInSquare(mark) {
            return square(mark) && mark.check === "rgb(255, 255, 255)";
          },
        );
        await page.getByRole("checkbox", { name: /^Whiteboard/ }).click();
        await eventually(
          "an unticked toggle's mark: an empty square",
          () => tickMark(page, /^Whiteboard/),
          function emptySquare(mark) {
            return square(mark) && mark.check === null;
          },
        );
        await page.getByRole("checkbox", { name: /^Whiteboard/ }).click();
      },
    ],
    [
      "locking the vault right after the first run shows the sign-in screen empty, the focus in the user name",
      async ({ page }) => {
        await page.getByRole("button", { name: /^Save and open with \d+ features$/ }).click();
        await visible(page.getByRole("navigation", { name: "Features" }));
        await page.getByRole("button", { name: "Lock the vault" }).click();
        await visible(page.getByRole("heading", { name: "Who is using this vault?" }));
        const username = page.getByLabel("Username", { exact: true });
        await eventually(
          "the focus in the user name",
          () => username.evaluate((field) => field === document.activeElement),
          true,
        );
        await eventually("the user name empty", () => username.inputValue(), "");
        await eventually("the password empty", () => page.getByLabel("Password", { exact: true }).inputValue(), "");
      },
    ],
  ],
});
