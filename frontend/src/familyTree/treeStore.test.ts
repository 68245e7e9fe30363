// @vitest-environment jsdom
import { waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { createSessionStore } from "../stores/sessionStore";
import { fakeBridge } from "../testKit/testBridge";
import { profileOf } from "../testKit/testProfiles";
import { createPerson, deletePerson, setStartingPerson } from "./editOperations";
import { exportJsonBackup } from "./jsonBackup";
import { newTree, type FamilyTree } from "./records";
import { memoryPlace, memoryRecords, QUOTA_MESSAGE, type MemoryRecords } from "../testKit/testTreePlace";
import {
  createFamilyTreeStore,
  HISTORY_STEPS,
  NAME_NEEDED,
  NO_OPEN_TREE,
  SIGN_IN_FIRST,
  TREES_LOADING,
} from "./treeStore";
import { BARE_KEY, NO_STORAGE, storageKey, unreadableKey, userNameSlug } from "./treeStorage";
import { message, value } from "../testKit/testOutcomes";

const SAM = profileOf({ id: 3, username: "Mary Ann" });
const SAM_KEY = "ostravell.familyTrees.v1.3.mary-ann";

let records: MemoryRecords;

function stores(storage: () => Storage | null = () => localStorage) {
  const session = createSessionStore(fakeBridge({}).call);
  const trees = createFamilyTreeStore(session, memoryPlace(records, storage));
  return { session, trees };
}

async function signedIn(profile = SAM) {
  const made = stores();
  made.session.getState().adopt(profile);
  await made.trees.getState().load();
  return made;
}

/** Once the writes on their way have been answered. */
const settled = () => new Promise((done) => setTimeout(done, 0));

/** The profile's trees as stored: in their order, with the open one. */
function stored(key = SAM_KEY): { trees: FamilyTree[]; activeId: string | null } {
  const owner = records.owners.get(key);
  const state = owner?.state as { order: string[]; activeId: string | null } | undefined;
  return {
    trees: (state?.order ?? []).map((id) => owner!.trees.get(id) as FamilyTree),
    activeId: state?.activeId ?? null,
  };
}
const names = (trees: { name: string }[]) => trees.map((tree) => tree.name);
const fileOf = (text: string, name = "tree.json") => new File([text], name);

beforeEach(() => {
  localStorage.clear();
  records = memoryRecords();
});

describe("storage keys", () => {
  it.each([
    ["Mary Ann", "mary-ann"],
    ["  --J.o_e--. ", "j.o_e"],
    ["\u00e9l\u00e8ve", "l-ve"],
    ["\u4e2d\u6587", ""],
  ])("turns the user name %j into the slug %j", (username, slug) => {
    expect(userNameSlug(username)).toBe(slug);
  });

  it("names a profile by id and slug, or by id alone", () => {
    expect(storageKey(SAM)).toBe(SAM_KEY);
    expect(storageKey(profileOf({ id: 7, username: "!!!" }))).toBe("ostravell.familyTrees.v1.7");
    expect(storageKey(null)).toBeNull();
    expect(unreadableKey(SAM_KEY)).toBe("ostravell.familyTreesUnreadable.v1.3.mary-ann");
  });
});

describe("loading", () => {
  it("gives a profile with nothing stored one open tree, My family, already written", async () => {
    const { trees } = await signedIn();
    const state = trees.getState();
    expect(names(state.trees)).toEqual(["My family"]);
    expect(state.activeId).toBe(state.trees[0]!.id);
    expect(state).toMatchObject({ owner: SAM_KEY, loaded: true, error: null, past: [], future: [], work: null });
    expect(stored()).toEqual({ trees: JSON.parse(JSON.stringify(state.trees)), activeId: state.activeId });
  });

  it("loads an empty stored list as no trees", async () => {
    records.owners.set(SAM_KEY, { state: { order: [], activeId: null }, trees: new Map(), aside: [] });
    const { trees } = await signedIn();
    expect(trees.getState()).toMatchObject({ trees: [], activeId: null, loaded: true });
  });

  it("moves the trees of the profile's local-storage key over once, removing the key only once they are stored", async () => {
    const old = newTree("In local storage");
    const text = JSON.stringify({ trees: [old], activeId: old.id });
    localStorage.setItem(SAM_KEY, text);
    records.quota = 10;
    const refused = await signedIn();
    expect(names(refused.trees.getState().trees)).toEqual(["In local storage"]);
    expect(refused.trees.getState().error).toMatch(QUOTA_MESSAGE);
    expect(localStorage.getItem(SAM_KEY)).toBe(text);

    records.quota = Infinity;
    const { trees } = await signedIn();
    expect(trees.getState()).toMatchObject({ activeId: old.id, error: null });
    expect(names(stored().trees)).toEqual(["In local storage"]);
    expect(localStorage.getItem(SAM_KEY)).toBeNull();
    // Stored now: a later load reads the database, whatever local storage holds.
    localStorage.setItem(SAM_KEY, '{"trees":[]}');
    expect(names((await signedIn()).trees.getState().trees)).toEqual(["In local storage"]);
  });

  it("moves the trees of the bare key to the first profile that loads, and only to it", async () => {
    const old = newTree("Old trees");
    localStorage.setItem(BARE_KEY, JSON.stringify({ trees: [old], activeId: old.id }));
    const { trees } = await signedIn();
    expect(names(trees.getState().trees)).toEqual(["Old trees"]);
    expect(trees.getState().activeId).toBe(old.id);
    expect(localStorage.getItem(BARE_KEY)).toBeNull();
    expect(names(stored().trees)).toEqual(["Old trees"]);
    const other = await signedIn(profileOf({ id: 4, username: "kim" }));
    expect(names(other.trees.getState().trees)).toEqual(["My family"]);
  });

  it("keeps an unreadable local-storage value under the side key before a fresh tree replaces it", async () => {
    localStorage.setItem(SAM_KEY, "{not json");
    const { trees } = await signedIn();
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    expect(localStorage.getItem(unreadableKey(SAM_KEY))).toBe("{not json");
  });

  it("loads the trees it can read, keeping the whole value aside when one cannot be read", async () => {
    const good = newTree("Good");
    const text = JSON.stringify({ trees: [good, "broken", null], activeId: "gone" });
    localStorage.setItem(SAM_KEY, text);
    const { trees } = await signedIn();
    expect(names(trees.getState().trees)).toEqual(["Good"]);
    expect(trees.getState().activeId).toBe(good.id);
    expect(localStorage.getItem(unreadableKey(SAM_KEY))).toBe(text);
  });

  it("moves a stored tree that cannot be read aside, and drops the record of an import that never finished", async () => {
    const good = newTree("Good");
    records.owners.set(SAM_KEY, {
      state: { order: ["broken", good.id], activeId: "broken" },
      trees: new Map<string, unknown>([
        ["broken", "not a tree"],
        [good.id, good],
        ["half-imported", newTree("Never shown")],
      ]),
      aside: [],
    });
    const { trees } = await signedIn();
    expect(names(trees.getState().trees)).toEqual(["Good"]);
    expect(trees.getState().activeId).toBe(good.id);
    const owner = records.owners.get(SAM_KEY)!;
    expect([...owner.trees.keys()]).toEqual([good.id]);
    expect(owner.aside).toEqual([{ tree: "not a tree" }]);
  });

  it("keeps an unreadable order record and its trees aside before a fresh tree replaces them", async () => {
    const kept = newTree("Kept aside");
    records.owners.set(SAM_KEY, { state: "garbled", trees: new Map([[kept.id, kept]]), aside: [] });
    const { trees } = await signedIn();
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    expect(records.owners.get(SAM_KEY)!.aside).toEqual([
      { state: "garbled" },
      { tree: JSON.parse(JSON.stringify(kept)) },
    ]);
  });

  it("shows the open tree before the other trees are in, changing nothing until they are, then holds them all in their order", async () => {
    const [first, open, last] = [newTree("First"), newTree("Open"), newTree("Last")];
    records.owners.set(SAM_KEY, {
      state: { order: [first.id, open.id, last.id], activeId: open.id },
      trees: new Map([first, open, last].map((tree) => [tree.id, tree])),
      aside: [],
    });
    let release = () => {};
    records.holdLoad = new Promise((done) => (release = done));
    const { session, trees } = stores();
    session.getState().adopt(SAM);
    const loading = trees.getState().load();
    await waitFor(() => expect(trees.getState().opened?.name, "the open tree handed over first").toBe("Open"));
    expect(trees.getState()).toMatchObject({ loaded: false, trees: [] });
    expect(message(trees.getState().apply((tree) => createPerson(tree, { given: "Early" })))).toBe(TREES_LOADING);
    trees.getState().createTree("Too soon");
    expect(trees.getState().error).toBe(TREES_LOADING);
    release();
    await loading;
    expect(trees.getState()).toMatchObject({ loaded: true, opened: null, activeId: open.id, error: null });
    expect(names(trees.getState().trees)).toEqual(["First", "Open", "Last"]);
    expect(names(stored().trees)).toEqual(["First", "Open", "Last"]);
  });

  it("runs once per profile and empties itself when another profile signs in", async () => {
    const { session, trees } = await signedIn();
    trees.getState().createTree("Second");
    await trees.getState().load();
    expect(trees.getState().trees).toHaveLength(2);
    await settled();
    session.getState().adopt(profileOf({ id: 4, username: "kim" }));
    expect(trees.getState()).toMatchObject({ trees: [], past: [], loaded: false, owner: null });
    await trees.getState().load();
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    expect(trees.getState().past).toEqual([]);
    session.getState().adopt(SAM);
    await trees.getState().load();
    expect(names(trees.getState().trees)).toEqual(["My family", "Second"]);
  });

  it("drops a load's answer that comes after another profile signed in", async () => {
    const { session, trees } = stores();
    session.getState().adopt(SAM);
    const first = trees.getState().load();
    session.getState().adopt(profileOf({ id: 4, username: "kim" }));
    await first;
    expect(trees.getState()).toMatchObject({ loaded: false, owner: null, trees: [] });
  });

  it("refuses every change while nobody is signed in", async () => {
    const { trees } = stores();
    await trees.getState().load();
    trees.getState().createTree("Mine");
    expect(trees.getState()).toMatchObject({ trees: [], loaded: true, error: SIGN_IN_FIRST });
    expect(message(await trees.getState().importFile(fileOf(exportJsonBackup(newTree("x")))))).toBe(SIGN_IN_FIRST);
    expect(message(trees.getState().apply((t) => createPerson(t)))).toBe(NO_OPEN_TREE);
    expect(records.owners.size).toBe(0);
  });
});

describe("changes and history", () => {
  it("creates, renames, selects and deletes trees, writing each change", async () => {
    const { trees } = await signedIn();
    const first = trees.getState().trees[0]!;
    trees.getState().createTree("  ");
    const second = trees.getState().trees[1]!;
    expect(second.name).toBe("Family tree");
    expect(trees.getState().activeId).toBe(second.id);
    trees.getState().renameTree(second.id, "  Paternal ");
    expect(trees.getState().trees[1]!.name).toBe("Paternal");
    trees.getState().selectTree(first.id);
    await settled();
    expect(stored().activeId).toBe(first.id);
    expect(trees.getState().past).toHaveLength(2);
    trees.getState().deleteTree(first.id);
    expect(trees.getState().activeId).toBe(second.id);
    await settled();
    expect(names(stored().trees)).toEqual(["Paternal"]);
    expect([...records.owners.get(SAM_KEY)!.trees.keys()]).toEqual([second.id]);
  });

  it("refuses a blank name and records nothing", async () => {
    const { trees } = await signedIn();
    const id = trees.getState().activeId!;
    trees.getState().renameTree(id, "   ");
    expect(trees.getState()).toMatchObject({ error: NAME_NEEDED, past: [] });
    expect(trees.getState().trees[0]!.name).toBe("My family");
    trees.getState().clearError();
    expect(trees.getState().error).toBeNull();
  });

  it("applies an operation to the open tree, answering its result", async () => {
    const { trees } = await signedIn();
    const made = value(trees.getState().apply((t) => createPerson(t, { given: "Ann" })));
    expect(made.person.given).toBe("Ann");
    expect(trees.getState().trees[0]!.people).toEqual([made.person]);
    await settled();
    expect(stored().trees[0]!.people[0]!.given).toBe("Ann");
    expect(trees.getState().past).toHaveLength(1);
  });

  it("writes only the trees a change touched", async () => {
    const { trees } = await signedIn();
    trees.getState().createTree("Second");
    await settled();
    const firstStored = records.owners.get(SAM_KEY)!.trees.get(trees.getState().trees[0]!.id);
    trees.getState().apply((t) => createPerson(t, { given: "Only in the second" }));
    await settled();
    expect(records.owners.get(SAM_KEY)!.trees.get(trees.getState().trees[0]!.id)).toBe(firstStored);
    expect(stored().trees[1]!.people.map((p) => p.given)).toEqual(["Only in the second"]);
  });

  it("records nothing and writes nothing for an operation that changes nothing", async () => {
    const { trees } = await signedIn();
    records.owners.delete(SAM_KEY);
    const outcome = trees.getState().apply((t) => setStartingPerson(t, "nobody"));
    expect(outcome.ok).toBe(true);
    expect(trees.getState().past).toEqual([]);
    await settled();
    expect(records.owners.has(SAM_KEY)).toBe(false);
  });

  it("passes a refusal on and changes nothing", async () => {
    const { trees } = await signedIn();
    const before = trees.getState().trees;
    const outcome = trees.getState().apply(() => ({ ok: false, message: "No." }));
    expect(message(outcome)).toBe("No.");
    expect(trees.getState().trees).toBe(before);
    expect(trees.getState().past).toEqual([]);
  });

  it("undoes and redoes changes, writing each state", async () => {
    const { trees } = await signedIn();
    const person = value(trees.getState().apply((t) => createPerson(t, { given: "Ann" }))).person;
    trees.getState().apply((t) => deletePerson(t, person.id));
    trees.getState().undo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["Ann"]);
    await settled();
    expect(stored().trees[0]!.people).toHaveLength(1);
    trees.getState().undo();
    expect(trees.getState().trees[0]!.people).toEqual([]);
    trees.getState().undo();
    expect(trees.getState().future).toHaveLength(2);
    trees.getState().redo();
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
    await settled();
    expect(stored().trees[0]!.people).toHaveLength(1);
    trees.getState().apply((t) => createPerson(t, { given: "Bob" }));
    expect(trees.getState().future).toEqual([]);
    trees.getState().redo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["Ann", "Bob"]);
  });

  it("keeps the last 60 steps: after 61 changes only 60 can be undone", async () => {
    const { trees } = await signedIn();
    for (let step = 0; step <= HISTORY_STEPS; step += 1)
      trees.getState().apply((t) => createPerson(t, { given: `P${step}` }));
    expect(trees.getState().past).toHaveLength(HISTORY_STEPS);
    for (let step = 0; step < HISTORY_STEPS + 5; step += 1) trees.getState().undo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["P0"]);
    expect(trees.getState().future).toHaveLength(HISTORY_STEPS);
  });

  it("undoing a new tree opens the first remaining one; undoing a deletion brings the tree back", async () => {
    const { trees } = await signedIn();
    const first = trees.getState().trees[0]!;
    trees.getState().createTree("Second");
    trees.getState().undo();
    expect(trees.getState()).toMatchObject({ activeId: first.id });
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    trees.getState().deleteTree(first.id);
    expect(trees.getState().activeId).toBeNull();
    trees.getState().undo();
    expect(trees.getState().trees).toEqual([first]);
    expect(trees.getState().activeId).toBe(first.id);
    await settled();
    expect(names(stored().trees)).toEqual(["My family"]);
  });
});

describe("importing", () => {
  const backup = (name: string, given: string[]) => {
    let tree = newTree(name);
    for (const person of given) tree = value(createPerson(tree, { given: person })).tree;
    return exportJsonBackup(tree);
  };

  it("imports a tree under a fresh id each time, stores it and opens it", async () => {
    const { trees } = await signedIn();
    const text = backup("  ", ["Ann"]);
    const once = value(await trees.getState().importFile(fileOf(text)));
    const twice = value(await trees.getState().importFile(fileOf(text)));
    expect(once.stored && twice.stored).toBe(true);
    expect(once.tree.id).not.toBe(twice.tree.id);
    expect(once.tree.id).not.toBe(JSON.parse(text).tree.id);
    expect(once.tree.name).toBe("Family tree");
    expect(trees.getState()).toMatchObject({ activeId: twice.tree.id, work: null, error: null });
    expect(stored().trees.map((tree) => tree.id)).toEqual([trees.getState().trees[0]!.id, once.tree.id, twice.tree.id]);
    expect(stored().activeId).toBe(twice.tree.id);
  });

  it("shows how far the import has come while it runs, and refuses a second one meanwhile", async () => {
    const { trees } = await signedIn();
    const seen: string[] = [];
    const unsubscribe = trees.subscribe((state) => {
      if (state.work)
        seen.push(state.work.stage === "reading" ? `reading ${state.work.done}/${state.work.total}` : state.work.stage);
    });
    const running = trees.getState().importFile(fileOf(backup("Three", ["A", "B", "C"])));
    expect(message(await trees.getState().importFile(fileOf(backup("Other", ["D"]))))).toMatch(/^An import is running/);
    await running;
    unsubscribe();
    expect([...new Set(seen)]).toEqual(["opening", "reading 1/3", "reading 2/3", "reading 3/3", "saving"]);
    expect(trees.getState().work).toBeNull();
  });

  it("leaves everything as it was for a file without a tree", async () => {
    const { trees } = await signedIn();
    const before = trees.getState().trees;
    expect(message(await trees.getState().importFile(fileOf("{not json")))).toMatch(/^That file is not JSON/);
    expect(trees.getState()).toMatchObject({ trees: before, past: [], error: null, work: null });
  });

  it("answers a tree that could not be stored with the failure, storing nothing and keeping it open to export", async () => {
    const { trees } = await signedIn();
    const before = stored();
    records.quota = JSON.stringify(before).length + 200;
    const outcome = value(await trees.getState().importFile(fileOf(backup("Too big", ["A", "B", "C", "D", "E"]))));
    expect(outcome.stored).toBe(false);
    expect(trees.getState().error).toMatch(
      new RegExp(`^The tree could not be saved: ${QUOTA_MESSAGE}\\. Export it as a JSON backup`),
    );
    expect(trees.getState().activeId).toBe(outcome.tree.id);
    await settled();
    expect(stored()).toEqual(before);
    // With room again, the next change stores everything.
    records.quota = Infinity;
    trees.getState().apply((t) => createPerson(t, { given: "F" }));
    await settled();
    expect(trees.getState().error).toBeNull();
    expect(stored().trees.map((tree) => tree.people.length)).toEqual([0, 6]);
  });
});

describe("storage failures", () => {
  it("keeps a change in memory and says so when the window has no storage", async () => {
    records.reachable = false;
    const { trees } = await signedIn();
    expect(trees.getState().error).toBe(NO_STORAGE);
    trees.getState().apply((t) => createPerson(t, { given: "Ann" }));
    await settled();
    expect(trees.getState().error).toBe(NO_STORAGE);
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
    // Trees that could not be read are never written over.
    records.reachable = true;
    trees.getState().apply((t) => createPerson(t, { given: "Bob" }));
    await settled();
    expect(records.owners.get(SAM_KEY)?.state).toBeUndefined();
  });

  it("says that the tree could not be saved when the storage is full, and the next write stores all", async () => {
    const { trees } = await signedIn();
    records.quota = 4000;
    trees.getState().apply((t) => createPerson(t, { notes: "x".repeat(5000) }));
    await settled();
    expect(trees.getState().error).toMatch(
      /^The tree could not be saved(: .+)?\. Export it as a JSON backup, then remove a photo or an unused tree to make room\.$/,
    );
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
    trees.getState().undo();
    trees.getState().apply((t) => createPerson(t, { given: "Small" }));
    await settled();
    expect(trees.getState().error).toBeNull();
    expect(stored().trees[0]!.people.map((p) => p.given)).toEqual(["Small"]);
  });
});
