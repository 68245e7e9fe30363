// The family trees of the signed-in profile while the page runs: stored
// after every change (IndexedDB, through the store's place), with an undo
// and redo history of the last 60 steps. The trees belong to the profile;
// the store empties itself whenever the signed-in profile changes. A write
// stores the trees that changed since the last confirmed one, so a tree whose
// write failed is written again with the next change.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { useSessionStore, type SessionStore } from "../stores/sessionStore";
import { refuse, succeed, type Outcome } from "./outcome";
import { newTree, nowStamp, type FamilyTree } from "./records";
import { browserPlace, type TreePlace } from "./treePlace";
import { NO_STORAGE, storageKey } from "./treeStorage";
import type { TreeWork } from "./treeWorkTypes";

/** How many steps undo and redo keep. */
export const HISTORY_STEPS = 60;

export const NO_OPEN_TREE = "No tree is open. Create or open one first.";
export const SIGN_IN_FIRST = "Sign in to keep family trees. Trees belong to the profile that is signed in.";
export const NAME_NEEDED = "A tree needs a name.";
export const IMPORT_RUNNING = "An import is running. Wait for it to end, then import the next file.";

export interface FamilyTreeState {
  trees: FamilyTree[];
  activeId: string | null;
  past: FamilyTree[][];
  future: FamilyTree[][];
  owner: string | null;
  loaded: boolean;
  error: string | null;
  /** How far a load or an import has come while one runs, else null. */
  work: TreeWork | null;
}

/** A change of the open tree: one of the edit operations bound to its other arguments. */
export type TreeOperation<R extends FamilyTree | { tree: FamilyTree }> = (tree: FamilyTree) => Outcome<R>;

/** Runs an operation on the open tree: the operation's answer, or the refusal (the store's apply, and the screen's, which shows a refusal too). */
export type ApplyStep = <R extends FamilyTree | { tree: FamilyTree }>(operation: TreeOperation<R>) => Outcome<R>;

/** What an import ended with: the tree as stored, and whether it is stored; or the refusal. */
export type ImportOutcome = Outcome<{ tree: FamilyTree; stored: boolean }>;

export interface FamilyTreeActions {
  /** Reads the profile's trees; the screen waits for `loaded`. */
  load(): Promise<void>;
  createTree(name: string): void;
  renameTree(treeId: string, name: string): void;
  deleteTree(treeId: string): void;
  selectTree(treeId: string): void;
  /**
   * Reads the file's tree off the page's thread, stores it under a fresh id and opens it. A
   * tree that could not be stored is opened all the same (so it can be exported), with the
   * failure as the store's error; a file without a tree changes nothing.
   */
  importFile(file: File): Promise<ImportOutcome>;
  /** Runs the operation on the open tree and commits its result; the operation's answer, or the refusal. */
  apply<R extends FamilyTree | { tree: FamilyTree }>(operation: TreeOperation<R>): Outcome<R>;
  undo(): void;
  redo(): void;
  clearError(): void;
}

export type FamilyTreeStore = FamilyTreeState & FamilyTreeActions;

export const initialFamilyTreeState: FamilyTreeState = {
  trees: [],
  activeId: null,
  past: [],
  future: [],
  owner: null,
  loaded: false,
  error: null,
  work: null,
};

/** The tree an operation answered, alone or with the record it made. */
function treeOf(result: FamilyTree | { tree: FamilyTree }): FamilyTree {
  return "tree" in result ? result.tree : result;
}

type Session = UseBoundStore<StoreApi<SessionStore>>;

/** The open tree id after the list changed: kept while the list holds it, else the first tree's. */
function keptActive(trees: FamilyTree[], activeId: string | null): string | null {
  return activeId !== null && trees.some((tree) => tree.id === activeId) ? activeId : (trees[0]?.id ?? null);
}

export function createFamilyTreeStore(
  session: Session = useSessionStore,
  place: TreePlace = browserPlace,
): UseBoundStore<StoreApi<FamilyTreeStore>> {
  /** Each tree as its last write stored it (or one on the way stores it), by id. */
  let written = new Map<string, FamilyTree>();
  /** Whether the loaded trees may be written (they were read from where they are kept). */
  let writable = false;
  /** Counts loads and profile changes: an answer that comes for an earlier one is dropped. */
  let generation = 0;
  let loading: Promise<void> | null = null;
  const forget = () => {
    generation += 1;
    written = new Map();
    writable = false;
    loading = null;
  };

  const store = create<FamilyTreeStore>()((set, get) => {

    /**
     * Stores what changed since the last write; a failure becomes the error and the trees stay
     * to be written again. Answers the failure, or null once stored.
     */
    const write = (owner: string, trees: FamilyTree[], activeId: string | null): Promise<string | null> => {
      const now = generation;
      const put = trees.filter((tree) => written.get(tree.id) !== tree);
      const kept = new Set(trees.map((tree) => tree.id));
      const remove = [...written.keys()].filter((id) => !kept.has(id));
      const before = new Map([...put.map((tree) => tree.id), ...remove].map((id) => [id, written.get(id)]));
      for (const tree of put) written.set(tree.id, tree);
      for (const id of remove) written.delete(id);
      const stored = writable ? place.write(owner, { order: trees.map((tree) => tree.id), activeId, put, remove }) : Promise.resolve(NO_STORAGE);
      return stored.then((failure) => {
        if (failure === null || now !== generation) return failure;
        // Only what this write set is taken back: a later write of the same tree stands.
        for (const tree of put) if (written.get(tree.id) === tree) restoreEntry(tree.id, before.get(tree.id));
        for (const id of remove) if (!written.has(id)) restoreEntry(id, before.get(id));
        set({ error: failure });
        return failure;
      });
    };
    const restoreEntry = (id: string, value: FamilyTree | undefined) => {
      if (value === undefined) written.delete(id);
      else written.set(id, value);
    };

    /** The one step every change but select, undo and redo passes through; the write's answer, or null when refused. */
    const commit = (trees: FamilyTree[], activeId: string | null): Promise<string | null> | null => {
      const { owner, past, trees: current } = get();
      if (owner === null) {
        set({ error: SIGN_IN_FIRST });
        return null;
      }
      set({ past: [...past, current].slice(-HISTORY_STEPS), future: [], trees, activeId, error: null });
      return write(owner, trees, activeId);
    };

    /** Restores a list from the history and writes it. */
    const restore = (trees: FamilyTree[], past: FamilyTree[][], future: FamilyTree[][]) => {
      const { owner, activeId } = get();
      const active = keptActive(trees, activeId);
      set({ trees, past, future, activeId: active });
      void write(owner!, trees, active);
    };

    const readFor = async (key: string) => {
      forget();
      const mine = generation;
      set({ ...initialFamilyTreeState, work: { stage: "loading", done: 0, total: 0 } });
      const found = await place.load(key, (work) => {
        if (mine === generation) set({ work });
      });
      if (mine !== generation) return;
      written = new Map(found.failure === null ? found.trees.map((tree) => [tree.id, tree]) : []);
      writable = found.writable;
      set({ ...initialFamilyTreeState, trees: found.trees, activeId: found.activeId, owner: key, loaded: true, error: found.failure });
    };

    return {
      ...initialFamilyTreeState,

      load() {
        const key = storageKey(session.getState().profile);
        const { loaded, owner } = get();
        if (loaded && owner === key) return Promise.resolve();
        if (key === null) {
          forget();
          set({ ...initialFamilyTreeState, loaded: true });
          return Promise.resolve();
        }
        if (!loading) {
          const now = readFor(key).finally(() => {
            if (loading === now) loading = null;
          });
          loading = now;
        }
        return loading;
      },

      createTree(name) {
        const tree = newTree(name);
        void commit([...get().trees, tree], tree.id);
      },

      renameTree(treeId, name) {
        const trimmed = name.trim();
        if (trimmed === "") {
          set({ error: NAME_NEEDED });
          return;
        }
        const { trees, activeId } = get();
        if (!trees.some((tree) => tree.id === treeId)) return;
        commit(
          trees.map((tree) => (tree.id === treeId ? { ...tree, name: trimmed, updatedAt: nowStamp() } : tree)),
          activeId,
        );
      },

      deleteTree(treeId) {
        const { trees, activeId } = get();
        if (!trees.some((tree) => tree.id === treeId)) return;
        const rest = trees.filter((tree) => tree.id !== treeId);
        void commit(rest, activeId === treeId ? (rest[0]?.id ?? null) : activeId);
      },

      selectTree(treeId) {
        const { trees, owner } = get();
        if (owner === null || !trees.some((tree) => tree.id === treeId)) return;
        set({ activeId: treeId });
        void write(owner, trees, treeId);
      },

      async importFile(file) {
        const owner = get().owner;
        if (owner === null || !get().loaded) {
          set({ error: SIGN_IN_FIRST });
          return refuse(SIGN_IN_FIRST);
        }
        if (get().work !== null) return refuse(IMPORT_RUNNING);
        const mine = generation;
        set({ work: { stage: "opening" } });
        const answer = await place.importFile(owner, file, (work) => {
          if (mine === generation) set({ work });
        });
        if (mine !== generation) return refuse(SIGN_IN_FIRST);
        set({ work: null });
        if (!answer.ok) return refuse(answer.message);
        const { tree } = answer;
        const unstored = writable ? answer.failure : NO_STORAGE;
        if (unstored !== null) {
          // Opened all the same, so it can be exported; the next change tries to store it again.
          const { past, trees } = get();
          set({ past: [...past, trees].slice(-HISTORY_STEPS), future: [], trees: [...trees, tree], activeId: tree.id, error: unstored });
          return succeed({ tree, stored: false });
        }
        // The worker stored the tree's record: the write that names it in the order puts nothing more.
        written.set(tree.id, tree);
        const failure = await (commit([...get().trees, tree], tree.id) ?? SIGN_IN_FIRST);
        return succeed({ tree, stored: failure === null });
      },

      apply(operation) {
        const { trees, activeId } = get();
        const open = trees.find((tree) => tree.id === activeId);
        if (!open) return refuse(NO_OPEN_TREE);
        const outcome = operation(open);
        if (!outcome.ok) return outcome;
        const changed = treeOf(outcome.value);
        if (changed === open) return outcome;
        if (!commit(trees.map((tree) => (tree === open ? changed : tree)), activeId)) return refuse(SIGN_IN_FIRST);
        return succeed(outcome.value);
      },

      undo() {
        const { past, future, trees, owner } = get();
        const previous = past[past.length - 1];
        if (owner === null || !previous) return;
        restore(previous, past.slice(0, -1), [trees, ...future].slice(0, HISTORY_STEPS));
      },

      redo() {
        const { past, future, trees, owner } = get();
        const next = future[0];
        if (owner === null || !next) return;
        restore(next, [...past, trees].slice(-HISTORY_STEPS), future.slice(1));
      },

      clearError() {
        set({ error: null });
      },
    };
  });

  // Another profile (or nobody) signed in: nothing of the previous one stays visible or undoable.
  session.subscribe((now, before) => {
    if (storageKey(now.profile) === storageKey(before.profile)) return;
    forget();
    store.setState({ ...initialFamilyTreeState });
  });
  return store;
}

export const useFamilyTreeStore = createFamilyTreeStore();
