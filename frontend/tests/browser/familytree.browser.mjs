// Family trees live in the page's local storage under the signed-in profile:
// a tree made through the store, with people and a family, is there again
// after the page reloads. The screen is not built yet, so the test brings the
// real store module into the signed-in page (bundled from the sources, with
// the session store it watches and the bridge it signs in through).
import assert from "node:assert/strict";
import { bundleSources } from "./bundle.mjs";
import { endSuite, eventually, invokeBackEnd, openBrowser, startServe, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-57";
const PASSWORD = "Roots-And-Branches-2026";

/** The store, its session store and the edit operations as one script that sets `familyTrees`. */
function storeScript() {
  return bundleSources(
    {
      "shell/sessionStore.ts": ["useSessionStore"],
      "familyTree/treeStore.ts": ["useFamilyTreeStore"],
      "familyTree/editOperations.ts": ["createPerson", "addNewChild"],
    },
    { format: "iife", name: "familyTrees" },
  );
}

/** Loads the store into the page and answers what it holds once the signed-in profile's trees are read. */
async function loadedTrees(page, script) {
  await page.addScriptTag({ content: script });
  return page.evaluate(async () => {
    const { useSessionStore, useFamilyTreeStore } = window.familyTrees;
    await useSessionStore.getState().load();
    useFamilyTreeStore.getState().load();
    const state = useFamilyTreeStore.getState();
    return {
      owner: state.owner,
      error: state.error,
      history: state.past.length,
      trees: state.trees.map((tree) => ({
        name: tree.name,
        open: tree.id === state.activeId,
        people: tree.people.map((person) => `${person.given} ${person.birth.date}`),
        families: tree.families.map((family) => [family.partners.length, family.children.length]),
      })),
    };
  });
}

export default {
  async setup() {
    const serve = await startServe({ initialPassword: INITIAL });
    const browser = await openBrowser({ width: 1280, height: 800 });
    const errors = [];
    browser.page.on("pageerror", (error) => errors.push(error.message));
    return { serve, browser, page: browser.page, errors, script: await storeScript() };
  },

  teardown: endSuite,

  tests: [
    [
      "the administrator signs in",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
      },
    ],
    [
      "a tree with people and a family is there again after a reload, under the profile's own key",
      async ({ serve, page, script }) => {
        const profile = await invokeBackEnd(serve, "profile_session");
        const key = `ostravell.familyTrees.v1.${profile.id}.${profile.username}`;

        const first = await loadedTrees(page, script);
        assert.equal(first.owner, key);
        assert.deepEqual(first.trees, [{ name: "My family", open: true, people: [], families: [] }]);
        const made = await page.evaluate(() => {
          const { useFamilyTreeStore, createPerson, addNewChild } = window.familyTrees;
          const store = useFamilyTreeStore.getState();
          const ada = store.apply((tree) => createPerson(tree, { given: "Ada", surname: "Bell", birthDate: "about 1850" }));
          store.apply((tree) => addNewChild(tree, ada.value.person.id, { given: "Ben", birthDate: "1880" }));
          store.createTree("Other side");
          store.selectTree(useFamilyTreeStore.getState().trees[0].id);
          return { error: useFamilyTreeStore.getState().error, stored: localStorage.getItem(useFamilyTreeStore.getState().owner) };
        });
        assert.equal(made.error, null);
        assert.equal(JSON.parse(made.stored).trees.length, 2);

        await page.reload();
        await visible(page.getByRole("navigation", { name: "Features" }));
        await eventually(
          "the trees read back after the reload",
          () => loadedTrees(page, script),
          {
            owner: key,
            error: null,
            history: 0,
            trees: [
              { name: "My family", open: true, people: ["Ada about 1850", "Ben 1880"], families: [[1, 1]] },
              { name: "Other side", open: false, people: [], families: [] },
            ],
          },
        );
      },
    ],
  ],
};
