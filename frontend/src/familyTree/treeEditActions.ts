// The family-tree store's changes of the tree list and of the open tree, and
// undo and redo: each change passes through one commit that keeps the history
// and writes what changed.
import type { StoreApi } from "zustand";
import { refuse, succeed } from "./outcome";
import { newTree, nowStamp, type FamilyTree } from "./records";
import {
  HISTORY_STEPS,
  NAME_NEEDED,
  NO_OPEN_TREE,
  SIGN_IN_FIRST,
  TREES_LOADING,
  type FamilyTreeActions,
  type FamilyTreeStore,
} from "./treeStoreState";
import type { TreeWrites } from "./treeWrites";

export interface TreeStoreDeps {
  set: StoreApi<FamilyTreeStore>["setState"];
  get: StoreApi<FamilyTreeStore>["getState"];
  writes: TreeWrites;
}

/** The one step every change but select, undo and redo passes through; the write's answer, or null when refused. */
export type Commit = (trees: FamilyTree[], activeId: string | null) => Promise<string | null> | null;

export function treeCommit({ set, get, writes }: TreeStoreDeps): Commit {
  return (trees, activeId) => {
    const { owner, past, trees: current, opened } = get();
    if (owner === null) {
      set({ error: opened ? TREES_LOADING : SIGN_IN_FIRST });
      return null;
    }
    set({ past: [...past, current].slice(-HISTORY_STEPS), future: [], trees, activeId, error: null });
    return writes.write(owner, trees, activeId);
  };
}

/** The tree an operation answered, alone or with the record it made. */
function treeOf(result: FamilyTree | { tree: FamilyTree }): FamilyTree {
  return "tree" in result ? result.tree : result;
}

/** The open tree id after the list changed: kept while the list holds it, else the first tree's. */
function keptActive(trees: FamilyTree[], activeId: string | null): string | null {
  return activeId !== null && trees.some((tree) => tree.id === activeId) ? activeId : (trees[0]?.id ?? null);
}

export type TreeEditActions = Pick<
  FamilyTreeActions,
  "createTree" | "renameTree" | "deleteTree" | "selectTree" | "apply" | "undo" | "redo"
>;

export function treeEditActions({ set, get, writes }: TreeStoreDeps, commit: Commit): TreeEditActions {
  /** Restores a list from the history and writes it. */
  const restore = (trees: FamilyTree[], past: FamilyTree[][], future: FamilyTree[][]) => {
    const { owner, activeId } = get();
    const active = keptActive(trees, activeId);
    set({ trees, past, future, activeId: active });
    void writes.write(owner!, trees, active);
  };

  return {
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
      void writes.write(owner, trees, treeId);
    },

    apply(operation) {
      const { trees, activeId, opened } = get();
      // The open tree on screen before the others are in: a change of it would store the list without them.
      if (opened) return refuse(TREES_LOADING);
      const open = trees.find((tree) => tree.id === activeId);
      if (!open) return refuse(NO_OPEN_TREE);
      const outcome = operation(open);
      if (!outcome.ok) return outcome;
      const changed = treeOf(outcome.value);
      if (changed === open) return outcome;
      if (
        !commit(
          trees.map((tree) => (tree === open ? changed : tree)),
          activeId,
        )
      )
        return refuse(SIGN_IN_FIRST);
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
  };
}
