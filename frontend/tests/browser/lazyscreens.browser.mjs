// The page's first load holds sign-in, the dashboard and the note page; every
// other screen's code comes from the program when the screen is first
// opened, as a module script, and the screen then takes the keys in its
// heading as any screen does after a change.
import assert from "node:assert/strict";
import { browserSuite, eventually, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-65";
const PASSWORD = "Loads-What-I-Open-2026";

/** Every script the page fetched, by its file name, with its content type. */
function scriptsOf(page) {
  const scripts = new Map();
  page.on("response", (response) => {
    const url = new URL(response.url());
    if (url.pathname.endsWith(".js")) scripts.set(url.pathname.split("/").pop(), response.headers()["content-type"]);
  });
  return scripts;
}

const holderOfKeys = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return "body";
    return `${active.tagName} ${active.textContent}`;
  });

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "the dashboard loads without the other screens' code, and a screen opened by keyboard fetches its own module and takes the keys",
      async ({ serve, page }) => {
        const scripts = scriptsOf(page);
        await page.goto(`${serve.origin}/dashboard`);
        await visible(page.getByRole("heading", { name: "Dashboard", level: 1 }));
        const screenModule = (name) => [...scripts.keys()].find((file) => file.startsWith(`${name}-`));
        for (const name of ["TasksScreen", "KanbanScreen", "TemplateGallery", "FamilyTreeScreen", "GraphScreen"]) {
          assert.equal(screenModule(name), undefined, `${name} is not loaded with the dashboard`);
        }

        const entry = page.getByRole("navigation", { name: "Features" }).getByRole("button", { name: "Tasks" });
        await entry.focus();
        await page.keyboard.press("Enter");
        await visible(page.getByRole("heading", { name: "Tasks", level: 1 }));
        const tasks = await eventually("the task screen's own module", () => screenModule("TasksScreen"), Boolean);
        assert.match(scripts.get(tasks), /javascript/, "a module script is served as JavaScript");
        await eventually("the keys on the task screen's heading", () => holderOfKeys(page), "H1 Tasks");

        // Opened the first time straight from its address, a screen loads as well.
        await page.goto(`${serve.origin}/kanban`);
        await visible(page.getByRole("heading", { name: "Kanban Board", level: 1 }));
        assert.ok(screenModule("KanbanScreen"), "the board's module fetched when its address was opened");
      },
    ],
  ],
});
