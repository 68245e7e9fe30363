// Family trees are kept in the page's IndexedDB under the signed-in profile:
// trees of the earlier local-storage form are moved over once; a generated
// 20,000-person GEDCOM file imports with its progress shown, the Import
// button waiting meanwhile, and every person is there after a reload; a save
// that fails (the origin's quota made small through the browser's own
// storage settings) is answered with the failure and never "Imported", and
// an edit whose save fails puts its failure in place of the notice on screen
// until it is dismissed.
import assert from "node:assert/strict";
import { generatedGedcom } from "../../bench/generatedGedcom.mjs";
import { browserSuite, DEADLINE_MS, eventually, invokeBackEnd, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-57";
const PASSWORD = "Roots-And-Branches-2026";
const LARGE = 20000;
/** How long a large import may take on a slow, shared machine: eight of the suite's deadlines. */
const IMPORT_DEADLINE_MS = 8 * DEADLINE_MS;

// The generator's names: the given name and surname of person n (from 1).
const GIVEN = ["Mary", "John", "Ann", "William", "Elizabeth", "Thomas", "Sarah", "James", "Jane", "George"];
const generatedName = (n) => `${GIVEN[n % GIVEN.length]} Surname${(n % 1500).toString(36)}`;

const message = (page) => page.getByRole("status");
const importButton = (page) => page.getByRole("button", { name: "Import", exact: true });

/** The trees stored for the profile, read from its database in the page: name and people's names. */
const storedTrees = (page, owner) =>
  page.evaluate(
    (name) =>
      new Promise((done, fail) => {
        const open = indexedDB.open(name);
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          // A database without the trees' stores is not the trees' database: a failure, not a wait.
          if (!db.objectStoreNames.contains("state") || !db.objectStoreNames.contains("trees")) {
            db.close();
            fail(new Error(`no family-tree stores in the database ${name}`));
            return;
          }
          const read = db.transaction(["state", "trees"]).objectStore("state").get("open");
          read.onsuccess = () => {
            const order = read.result?.order ?? [];
            const trees = db.transaction("trees").objectStore("trees");
            const all = trees.getAll();
            all.onsuccess = () => {
              const byId = new Map(all.result.map((tree) => [tree.id, tree]));
              done(
                order.map((id) => ({
                  name: byId.get(id)?.name,
                  people: (byId.get(id)?.people ?? []).map((p) => `${p.given} ${p.surname}`),
                })),
              );
              db.close();
            };
          };
        };
      }),
    owner,
  );

/** Every text the message bar shows from now on, recorded in the page. */
const watchMessages = (page) =>
  page.evaluate(() => {
    window.__messages = [];
    const note = () => {
      for (const bar of document.querySelectorAll('[role="status"]')) {
        const text = bar.textContent ?? "";
        if (window.__messages.at(-1) !== text) window.__messages.push(text);
      }
    };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });
  });

/**
 * Lets the origin keep no more than it holds now, so the next tree written
 * does not fit; answers the browser session that resets it.
 */
async function shrinkQuota(page, browser, serve) {
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: serve.origin, quotaSize: 1 });
  // The browser applies the new quota in its own time: a write of the test's own is refused once it holds.
  await eventually(
    "the small quota in effect",
    () =>
      page.evaluate(
        () =>
          new Promise((done) => {
            const open = indexedDB.open("quota-probe");
            open.onupgradeneeded = () => open.result.createObjectStore("probe");
            open.onerror = () => done("not opened");
            open.onsuccess = () => {
              const write = open.result.transaction("probe", "readwrite");
              write.objectStore("probe").put("x".repeat(1 << 20), "probe");
              write.oncomplete = () => done("stored");
              write.onabort = () => done(write.error?.name ?? "abandoned");
            };
          }),
      ),
    "QuotaExceededError",
  );
  return cdp;
}

export default browserSuite({
  serve: { initialPassword: INITIAL },
  window: { width: 1440, height: 900 },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "trees in local storage of the earlier form are moved into the database once, and the local copy goes",
      async (context) => {
        const { serve, page } = context;
        const profile = await invokeBackEnd(serve, "profile_session");
        context.owner = `ostravell.familyTrees.v1.${profile.id}.${profile.username}`;
        const old = {
          id: "tree_old",
          name: "Kept locally",
          people: [{ id: "p1", given: "Ada", surname: "Bell", birth: { date: "about 1850", place: "" } }],
          families: [],
          sources: [],
          rootId: "p1",
        };
        await page.evaluate(
          ([key, value]) => localStorage.setItem(key, value),
          [context.owner, JSON.stringify({ trees: [old], activeId: old.id })],
        );
        await page.goto(`${serve.origin}/family-tree`);
        await eventually(
          "the moved tree in the tree menu",
          () => page.getByLabel("Family tree", { exact: true }).evaluate((s) => s.selectedOptions[0]?.textContent),
          "Kept locally",
        );
        await eventually("the moved tree in the database", () => storedTrees(page, context.owner), [
          { name: "Kept locally", people: ["Ada Bell"] },
        ]);
        await eventually(
          "the local-storage copy removed",
          () => page.evaluate((key) => localStorage.getItem(key), context.owner),
          null,
        );
        await page.reload();
        await eventually(
          "the tree after a reload",
          () => page.getByRole("complementary", { name: "People" }).textContent(),
          /Ada Bell/,
        );
      },
    ],
    [
      "a 20,000-person GEDCOM file imports with its progress shown, and every person is there after a reload",
      async ({ serve, page, owner }) => {
        await watchMessages(page);
        const text = generatedGedcom(LARGE);
        await page
          .getByLabel("Import a family tree file")
          .setInputFiles({ name: "generated.ged", mimeType: "text/plain", buffer: Buffer.from(text) });
        // While it runs: the progress of people read, then saving, and the Import button waiting.
        const seen = await eventually(
          "the import's progress with the Import button disabled",
          async () => ({
            progress: await page.getByRole("progressbar").first().getAttribute("aria-label", { timeout: 200 }),
            disabled: await importButton(page).isDisabled(),
          }),
          (now) => now.disabled && /^(Reading people: \d+ of 20000|Saving\.\.\.)$/.test(now.progress ?? ""),
          { timeout: IMPORT_DEADLINE_MS },
        );
        assert.ok(seen.disabled);
        await eventually(
          "the import's message",
          () => message(page).textContent(),
          /^Imported 20000 people and \d+ families into “generated”\.$/,
          { timeout: IMPORT_DEADLINE_MS },
        );
        assert.equal(await importButton(page).isDisabled(), false, "the Import button is free again");
        assert.ok(
          !(await page.evaluate(() => window.__messages)).some((m) => m.startsWith("The tree could not be saved")),
          "no failure was shown",
        );
        const expected = Array.from({ length: LARGE }, (_, i) => generatedName(i + 1));

        await page.reload();
        await eventually(
          "the people count after the reload",
          () => page.getByLabel("People shown").textContent(),
          `${LARGE} of ${LARGE}`,
          { timeout: IMPORT_DEADLINE_MS },
        );
        const trees = await storedTrees(page, owner);
        assert.deepEqual(
          trees.map((tree) => tree.name),
          ["Kept locally", "generated"],
        );
        assert.deepEqual(trees[1].people, expected, "every generated person, in the file's order");
      },
    ],
    [
      "Import waits while the other trees load, so no file is picked only to be refused",
      async ({ page }) => {
        // The small tree open, so after a reload it shows while the large one is still loading.
        await page.getByLabel("Family tree", { exact: true }).selectOption({ label: "Kept locally" });
        await eventually("the small tree open", () => page.getByLabel("People shown").textContent(), "1 of 1");
        // From the page's first moment: at every change, whether the trees' loading shows and Import is free.
        await page.addInitScript(() => {
          window.__importWhileLoading = [];
          const note = () => {
            const loading = [...document.querySelectorAll("progress")].some((bar) =>
              /^Loading /.test(bar.getAttribute("aria-label") ?? ""),
            );
            const button = [...document.querySelectorAll("button")].find((b) => b.textContent?.trim() === "Import");
            if (loading && button) window.__importWhileLoading.push(button.disabled ? "disabled" : "free");
          };
          new MutationObserver(note).observe(document, { subtree: true, childList: true, attributes: true });
        });
        await page.reload();
        await eventually(
          "both trees in the tree menu after the reload",
          () => page.getByLabel("Family tree", { exact: true }).locator("option").count(),
          2,
          { timeout: IMPORT_DEADLINE_MS },
        );
        await eventually("the loading's progress gone", () => page.getByRole("progressbar").count(), 0, {
          timeout: IMPORT_DEADLINE_MS,
        });
        const seen = await page.evaluate(() => window.__importWhileLoading);
        assert.ok(seen.length > 0, "the loading was seen with the Import button on the page");
        assert.deepEqual([...new Set(seen)], ["disabled"], "Import while the other trees load");
        assert.equal(await importButton(page).isDisabled(), false, "Import free once the trees are in");
      },
    ],
    [
      "a save that fails is answered with the failure, never with Imported, and nothing of the import is stored",
      async ({ serve, page, owner, browser }) => {
        const before = (await storedTrees(page, owner)).map((tree) => tree.name);
        const cdp = await shrinkQuota(page, browser, serve);
        await watchMessages(page);
        await page
          .getByLabel("Import a family tree file")
          .setInputFiles({ name: "more.ged", mimeType: "text/plain", buffer: Buffer.from(generatedGedcom(3000)) });
        await eventually(
          "the failure of the save",
          () => message(page).textContent(),
          /^The tree could not be saved: .+\. Export it as a JSON backup, then remove a photo or an unused tree to make room\.$/,
          {
            timeout: IMPORT_DEADLINE_MS,
          },
        );
        // The tree is open, so it can be exported; the message stays the failure.
        await eventually(
          "the unsaved tree open",
          () => page.getByLabel("Family tree", { exact: true }).evaluate((s) => s.selectedOptions[0]?.textContent),
          "more",
        );
        assert.ok(
          !(await page.evaluate(() => window.__messages)).some((m) => m.startsWith("Imported")),
          "Imported was never shown",
        );
        assert.match(await message(page).textContent(), /^The tree could not be saved/);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin: serve.origin });
        await page.reload();
        await visible(page.getByLabel("Family tree", { exact: true }));
        assert.deepEqual(
          (await storedTrees(page, owner)).map((tree) => tree.name),
          before,
        );
        // The open tree is shown first and the other stored trees follow it into the menu.
        await eventually(
          "every stored tree, and no other, in the tree menu after the reload",
          () => page.getByLabel("Family tree", { exact: true }).locator("option").allTextContents(),
          before,
        );
      },
    ],
    [
      "an edit that cannot be saved replaces the notice on screen, and its failure stays until dismissed",
      async ({ serve, page, browser }) => {
        await page
          .getByLabel("Import a family tree file")
          .setInputFiles({ name: "small.ged", mimeType: "text/plain", buffer: Buffer.from(generatedGedcom(5)) });
        await eventually("the import's notice", () => message(page).textContent(), /^Imported 5 people/);
        const cdp = await shrinkQuota(page, browser, serve);
        await page.getByRole("button", { name: "Add person", exact: true }).click();
        const dialog = await visible(page.getByRole("dialog", { name: "Add a person" }));
        await dialog.getByLabel("First names", { exact: true }).fill("Unsaved");
        await dialog.getByRole("button", { name: "Add person" }).click();
        const failure = /^The tree could not be saved/;
        await eventually(
          "the failure of the save in place of the import's notice",
          () => message(page).textContent(),
          failure,
        );
        // A notice of later work does not hide it.
        await page.getByRole("button", { name: "GEDCOM", exact: true }).click();
        await eventually("the failure still shown after the export", () => message(page).textContent(), failure);
        await page.getByRole("button", { name: "Dismiss message" }).click();
        await eventually("nothing shown once dismissed", () => message(page).count(), 0);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin: serve.origin });
      },
    ],
  ],
});
