// The family trees of the signed-in profile while the page runs: written to
// local storage after every change, with an undo and redo history of the
// last 60 steps. The trees belong to the profile; the store empties itself
// whenever the signed-in profile changes.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { useSessionStore, type SessionStore } from "../shell/sessionStore";
import { refuse, succeed, type Outcome } from "./outcome";
import { newId, newTree, nowStamp, type FamilyTree } from "./records";
import { BARE_KEY, pageStorage, readTrees, removeKey, storageKey, writeTrees } from "./treeStorage";

/** How many steps undo and redo keep. */
export const HISTORY_STEPS = 60;

export const NO_OPEN_TREE = "No tree is open. Create or open one first.";
export const SIGN_IN_FIRST = "Sign in to keep family trees. Trees belong to the profile that is signed in.";
export const NAME_NEEDED = "A tree needs a name.";

export interface FamilyTreeState {
  trees: FamilyTree[];
  activeId: string | null;
  past: FamilyTree[][];
  future: FamilyTree[][];
  owner: string | null;
  loaded: boolean;
  error: string | null;
}

/** A change of the open tree: one of the edit operations bound to its other arguments. */
export type TreeOperation<R extends FamilyTree | { tree: FamilyTree }> = (tree: FamilyTree) => Outcome<R>;

export interface FamilyTreeActions {
  load(): void;
  createTree(name: string): void;
  renameTree(treeId: string, name: string): void;
  deleteTree(treeId: string): void;
  selectTree(treeId: string): void;
  /** Stores the tree under a fresh id and opens it; the tree as stored, or null when it was refused. */
  importTree(tree: FamilyTree): FamilyTree | null;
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
  storage: () => Storage | null = pageStorage,
): UseBoundStore<StoreApi<FamilyTreeStore>> {
  const store = create<FamilyTreeStore>()((set, get) => {
    const write = (owner: string, trees: FamilyTree[], activeId: string | null) =>
      writeTrees(storage(), owner, { trees, activeId });

    /** The one step every change but select, undo and redo passes through. */
    const commit = (trees: FamilyTree[], activeId: string | null): boolean => {
      const { owner, past, trees: current } = get();
      if (owner === null) {
        set({ error: SIGN_IN_FIRST });
        return false;
      }
      set({ past: [...past, current].slice(-HISTORY_STEPS), future: [], trees, activeId, error: null });
      const failure = write(owner, trees, activeId);
      if (failure) set({ error: failure });
      return true;
    };

    /** Restores a list from the history and writes it. */
    const restore = (trees: FamilyTree[], past: FamilyTree[][], future: FamilyTree[][]) => {
      const { owner, activeId } = get();
      const active = keptActive(trees, activeId);
      set({ trees, past, future, activeId: active });
      const failure = write(owner!, trees, active);
      if (failure) set({ error: failure });
    };

    return {
      ...initialFamilyTreeState,

      load() {
        const key = storageKey(session.getState().profile);
        const { loaded, owner } = get();
        if (loaded && owner === key) return;
        if (key === null) {
          set({ ...initialFamilyTreeState, loaded: true });
          return;
        }
        const place = storage();
        let found = readTrees(place, key);
        let moved = false;
        if (!found) {
          const older = readTrees(place, BARE_KEY);
          if (older && older.trees.length > 0) {
            found = older;
            moved = true;
          }
        }
        if (found) {
          set({ ...initialFamilyTreeState, trees: found.trees, activeId: found.activeId, owner: key, loaded: true });
          if (moved) {
            const failure = write(key, found.trees, found.activeId);
            if (failure) set({ error: failure });
            else removeKey(place, BARE_KEY);
          }
          return;
        }
        const first = newTree("My family");
        set({ ...initialFamilyTreeState, trees: [first], activeId: first.id, owner: key, loaded: true });
        const failure = write(key, [first], first.id);
        if (failure) set({ error: failure });
      },

      createTree(name) {
        const tree = newTree(name);
        commit([...get().trees, tree], tree.id);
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
        commit(rest, activeId === treeId ? (rest[0]?.id ?? null) : activeId);
      },

      selectTree(treeId) {
        const { trees, owner } = get();
        if (owner === null || !trees.some((tree) => tree.id === treeId)) return;
        set({ activeId: treeId });
        const failure = write(owner, trees, treeId);
        if (failure) set({ error: failure });
      },

      importTree(tree) {
        const stored: FamilyTree = { ...tree, id: newId("tree"), name: tree.name.trim() || "Imported family tree", updatedAt: nowStamp() };
        return commit([...get().trees, stored], stored.id) ? stored : null;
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
    if (storageKey(now.profile) !== storageKey(before.profile)) store.setState({ ...initialFamilyTreeState });
  });
  return store;
}

export const useFamilyTreeStore = createFamilyTreeStore();
