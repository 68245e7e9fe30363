// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { createSessionStore } from "../shell/sessionStore";
import { fakeBridge } from "../shell/testBridge";
import { profileOf } from "../shell/testProfiles";
import { createPerson, deletePerson, setStartingPerson } from "./editOperations";
import { newTree } from "./records";
import { createFamilyTreeStore, HISTORY_STEPS, NAME_NEEDED, NO_OPEN_TREE, SIGN_IN_FIRST } from "./treeStore";
import { BARE_KEY, NO_STORAGE, storageKey, unreadableKey, userNameSlug } from "./treeStorage";
import { message, value } from "./testOutcomes";

const SAM = profileOf({ id: 3, username: "Mary Ann" });
const SAM_KEY = "ostravell.familyTrees.v1.3.mary-ann";

function stores(storage: () => Storage | null = () => localStorage) {
  const session = createSessionStore(fakeBridge({}).call);
  const trees = createFamilyTreeStore(session, storage);
  return { session, trees };
}

function signedIn(profile = SAM) {
  const made = stores();
  made.session.getState().adopt(profile);
  made.trees.getState().load();
  return made;
}

const stored = (key = SAM_KEY) => JSON.parse(localStorage.getItem(key) ?? "null");
const names = (trees: { name: string }[]) => trees.map((tree) => tree.name);

beforeEach(() => {
  localStorage.clear();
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
  it("gives a profile with nothing stored one open tree, My family, already written", () => {
    const { trees } = signedIn();
    const state = trees.getState();
    expect(names(state.trees)).toEqual(["My family"]);
    expect(state.activeId).toBe(state.trees[0]!.id);
    expect(state).toMatchObject({ owner: SAM_KEY, loaded: true, error: null, past: [], future: [] });
    expect(stored()).toEqual({ trees: JSON.parse(JSON.stringify(state.trees)), activeId: state.activeId });
  });

  it("loads an empty stored list as no trees", () => {
    localStorage.setItem(SAM_KEY, '{"trees":[]}');
    const { trees } = signedIn();
    expect(trees.getState()).toMatchObject({ trees: [], activeId: null, loaded: true });
  });

  it("moves the trees of the bare key to the first profile that loads, and only to it", () => {
    const old = newTree("Old trees");
    localStorage.setItem(BARE_KEY, JSON.stringify({ trees: [old], activeId: old.id }));
    const { trees } = signedIn();
    expect(names(trees.getState().trees)).toEqual(["Old trees"]);
    expect(trees.getState().activeId).toBe(old.id);
    expect(localStorage.getItem(BARE_KEY)).toBeNull();
    expect(names(stored().trees)).toEqual(["Old trees"]);
    const other = signedIn(profileOf({ id: 4, username: "kim" }));
    expect(names(other.trees.getState().trees)).toEqual(["My family"]);
  });

  it("keeps an unreadable stored value under the side key before a fresh tree replaces it", () => {
    localStorage.setItem(SAM_KEY, "{not json");
    const { trees } = signedIn();
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    expect(localStorage.getItem(unreadableKey(SAM_KEY))).toBe("{not json");
  });

  it("loads the trees it can read, keeping the whole value aside when one cannot be read", () => {
    const good = newTree("Good");
    const text = JSON.stringify({ trees: [good, "broken", null], activeId: "gone" });
    localStorage.setItem(SAM_KEY, text);
    const { trees } = signedIn();
    expect(names(trees.getState().trees)).toEqual(["Good"]);
    expect(trees.getState().activeId).toBe(good.id);
    expect(localStorage.getItem(unreadableKey(SAM_KEY))).toBe(text);
  });

  it("runs once per profile and empties itself when another profile signs in", () => {
    const { session, trees } = signedIn();
    trees.getState().createTree("Second");
    trees.getState().load();
    expect(trees.getState().trees).toHaveLength(2);
    session.getState().adopt(profileOf({ id: 4, username: "kim" }));
    expect(trees.getState()).toMatchObject({ trees: [], past: [], loaded: false, owner: null });
    trees.getState().load();
    expect(names(trees.getState().trees)).toEqual(["My family"]);
    expect(trees.getState().past).toEqual([]);
    session.getState().adopt(SAM);
    trees.getState().load();
    expect(names(trees.getState().trees)).toEqual(["My family", "Second"]);
  });

  it("refuses every change while nobody is signed in", () => {
    const { trees } = stores();
    trees.getState().load();
    trees.getState().createTree("Mine");
    expect(trees.getState()).toMatchObject({ trees: [], loaded: true, error: SIGN_IN_FIRST });
    expect(trees.getState().importTree(newTree("x"))).toBeNull();
    expect(message(trees.getState().apply((t) => createPerson(t)))).toBe(NO_OPEN_TREE);
    expect(localStorage.length).toBe(0);
  });
});

describe("changes and history", () => {
  it("creates, renames, selects and deletes trees, writing each change", () => {
    const { trees } = signedIn();
    const first = trees.getState().trees[0]!;
    trees.getState().createTree("  ");
    const second = trees.getState().trees[1]!;
    expect(second.name).toBe("Family tree");
    expect(trees.getState().activeId).toBe(second.id);
    trees.getState().renameTree(second.id, "  Paternal ");
    expect(trees.getState().trees[1]!.name).toBe("Paternal");
    trees.getState().selectTree(first.id);
    expect(stored().activeId).toBe(first.id);
    expect(trees.getState().past).toHaveLength(2);
    trees.getState().deleteTree(first.id);
    expect(trees.getState().activeId).toBe(second.id);
    expect(names(stored().trees)).toEqual(["Paternal"]);
  });

  it("refuses a blank name and records nothing", () => {
    const { trees } = signedIn();
    const id = trees.getState().activeId!;
    trees.getState().renameTree(id, "   ");
    expect(trees.getState()).toMatchObject({ error: NAME_NEEDED, past: [] });
    expect(trees.getState().trees[0]!.name).toBe("My family");
    trees.getState().clearError();
    expect(trees.getState().error).toBeNull();
  });

  it("applies an operation to the open tree, answering its result", () => {
    const { trees } = signedIn();
    const made = value(trees.getState().apply((t) => createPerson(t, { given: "Ann" })));
    expect(made.person.given).toBe("Ann");
    expect(trees.getState().trees[0]!.people).toEqual([made.person]);
    expect(stored().trees[0].people[0].given).toBe("Ann");
    expect(trees.getState().past).toHaveLength(1);
  });

  it("records nothing and writes nothing for an operation that changes nothing", () => {
    const { trees } = signedIn();
    localStorage.removeItem(SAM_KEY);
    const outcome = trees.getState().apply((t) => setStartingPerson(t, "nobody"));
    expect(outcome.ok).toBe(true);
    expect(trees.getState().past).toEqual([]);
    expect(localStorage.getItem(SAM_KEY)).toBeNull();
  });

  it("passes a refusal on and changes nothing", () => {
    const { trees } = signedIn();
    const before = trees.getState().trees;
    const outcome = trees.getState().apply(() => ({ ok: false, message: "No." }));
    expect(message(outcome)).toBe("No.");
    expect(trees.getState().trees).toBe(before);
    expect(trees.getState().past).toEqual([]);
  });

  it("undoes and redoes changes, writing each state", () => {
    const { trees } = signedIn();
    const person = value(trees.getState().apply((t) => createPerson(t, { given: "Ann" }))).person;
    trees.getState().apply((t) => deletePerson(t, person.id));
    trees.getState().undo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["Ann"]);
    expect(stored().trees[0].people).toHaveLength(1);
    trees.getState().undo();
    expect(trees.getState().trees[0]!.people).toEqual([]);
    trees.getState().undo();
    expect(trees.getState().future).toHaveLength(2);
    trees.getState().redo();
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
    expect(stored().trees[0].people).toHaveLength(1);
    trees.getState().apply((t) => createPerson(t, { given: "Bob" }));
    expect(trees.getState().future).toEqual([]);
    trees.getState().redo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["Ann", "Bob"]);
  });

  it("keeps the last 60 steps: after 61 changes only 60 can be undone", () => {
    const { trees } = signedIn();
    for (let step = 0; step <= HISTORY_STEPS; step += 1) trees.getState().apply((t) => createPerson(t, { given: `P${step}` }));
    expect(trees.getState().past).toHaveLength(HISTORY_STEPS);
    for (let step = 0; step < HISTORY_STEPS + 5; step += 1) trees.getState().undo();
    expect(trees.getState().trees[0]!.people.map((p) => p.given)).toEqual(["P0"]);
    expect(trees.getState().future).toHaveLength(HISTORY_STEPS);
  });

  it("undoing a new tree opens the first remaining one; undoing a deletion brings the tree back", () => {
    const { trees } = signedIn();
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
  });

  it("imports a tree under a fresh id each time and opens it", () => {
    const { trees } = signedIn();
    const file = { ...newTree("  "), name: "  " };
    const once = trees.getState().importTree(file)!;
    const twice = trees.getState().importTree(file)!;
    expect(once.id).not.toBe(twice.id);
    expect(once.id).not.toBe(file.id);
    expect(once.name).toBe("Imported family tree");
    expect(trees.getState().activeId).toBe(twice.id);
  });
});

describe("storage failures", () => {
  it("keeps a change in memory and says so when the window has no storage", () => {
    const { session, trees } = stores(() => null);
    session.getState().adopt(SAM);
    trees.getState().load();
    expect(trees.getState().error).toBe(NO_STORAGE);
    trees.getState().apply((t) => createPerson(t, { given: "Ann" }));
    expect(trees.getState().error).toBe(NO_STORAGE);
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
  });

  it("says that the tree could not be saved when the storage is full, and the next write stores all", () => {
    const { trees } = signedIn();
    const big = "x".repeat(6 * 1024 * 1024);
    trees.getState().apply((t) => createPerson(t, { notes: big }));
    expect(trees.getState().error).toMatch(/^The tree could not be saved(: .+)?\. Export it as a JSON backup, then remove a photo or an unused tree to make room\.$/);
    expect(trees.getState().trees[0]!.people).toHaveLength(1);
    trees.getState().undo();
    trees.getState().apply((t) => createPerson(t, { given: "Small" }));
    expect(trees.getState().error).toBeNull();
    expect(stored().trees[0].people.map((p: { given: string }) => p.given)).toEqual(["Small"]);
  });
});
