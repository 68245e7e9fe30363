// The family trees, by file: kept in IndexedDB (`treeDatabase.ts`, one
// database per profile, one record per tree; the trees of the earlier
// local-storage form moved over once), loaded and imported in a worker
// (`treeWorker.ts`) that hands trees back in parts; the records and edit
// operations (`records.ts`, `editOperations.ts`: pure functions answering a
// new tree or a refusal), relationship queries over an index of maps made
// once per tree value (`relations.ts`), the normaliser of stored and imported
// trees, this store with 60 undo steps, the reports (`search.ts`, `places.ts`,
// `timeline.ts`, `statistics.ts`), GEDCOM 5.5.1 import and export and the JSON
// backup. Its screen is `screens/familyTree`.
//
// The family trees of the signed-in profile while the page runs: stored
// after every change (IndexedDB, through the store's place), with an undo
// and redo history of the last 60 steps. The trees belong to the profile;
// the store empties itself whenever the signed-in profile changes. A write
// stores the trees that changed since the last confirmed one, so a tree whose
// write failed is written again with the next change.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { useSessionStore, type SessionStore } from "../stores/sessionStore";
import { refuse, succeed } from "./outcome";
import { treeCommit, treeEditActions } from "./treeEditActions";
import { browserPlace, type TreePlace } from "./treePlace";
import { NO_STORAGE, storageKey } from "./treeStorage";
import {
  HISTORY_STEPS,
  IMPORT_RUNNING,
  initialFamilyTreeState,
  SIGN_IN_FIRST,
  TREES_LOADING,
  type FamilyTreeStore,
} from "./treeStoreState";
import { createTreeWrites } from "./treeWrites";

export * from "./treeStoreState";

type Session = UseBoundStore<StoreApi<SessionStore>>;

export function createFamilyTreeStore(
  session: Session = useSessionStore,
  place: TreePlace = browserPlace,
): UseBoundStore<StoreApi<FamilyTreeStore>> {
  // A write's failure is the store's error; the store is made below, before any write can run.
  const writes = createTreeWrites(place, (failure) => store.setState({ error: failure }));

  const store = create<FamilyTreeStore>()((set, get) => {
    const commit = treeCommit({ set, get, writes });

    const readFor = async (key: string) => {
      writes.forget();
      const mine = writes.generation;
      set({ ...initialFamilyTreeState, work: { stage: "loading", done: 0, total: 0 } });
      const found = await place.load(
        key,
        (work) => {
          if (mine === writes.generation) set({ work });
        },
        (opened) => {
          if (mine === writes.generation) set({ opened });
        },
      );
      if (mine !== writes.generation) return;
      writes.readFrom(found.failure === null ? found.trees : null, found.writable);
      set({
        ...initialFamilyTreeState,
        trees: found.trees,
        activeId: found.activeId,
        owner: key,
        loaded: true,
        error: found.failure,
      });
    };

    return {
      ...initialFamilyTreeState,
      ...treeEditActions({ set, get, writes }, commit),

      load() {
        const key = storageKey(session.getState().profile);
        const { loaded, owner } = get();
        if (loaded && owner === key) return Promise.resolve();
        if (key === null) {
          writes.forget();
          set({ ...initialFamilyTreeState, loaded: true });
          return Promise.resolve();
        }
        if (!writes.loading) {
          const now = readFor(key).finally(() => {
            if (writes.loading === now) writes.loading = null;
          });
          writes.loading = now;
        }
        return writes.loading;
      },

      async importFile(file) {
        const owner = get().owner;
        if (owner === null || !get().loaded) {
          const refusal = get().opened ? TREES_LOADING : SIGN_IN_FIRST;
          set({ error: refusal });
          return refuse(refusal);
        }
        if (get().work !== null) return refuse(IMPORT_RUNNING);
        const mine = writes.generation;
        set({ work: { stage: "opening" } });
        const answer = await place.importFile(owner, file, (work) => {
          if (mine === writes.generation) set({ work });
        });
        if (mine !== writes.generation) return refuse(SIGN_IN_FIRST);
        set({ work: null });
        if (!answer.ok) return refuse(answer.message);
        const { tree, notes } = answer;
        const unstored = writes.writable ? answer.failure : NO_STORAGE;
        if (unstored !== null) {
          // Opened all the same, so it can be exported; the next change tries to store it again.
          const { past, trees } = get();
          set({
            past: [...past, trees].slice(-HISTORY_STEPS),
            future: [],
            trees: [...trees, tree],
            activeId: tree.id,
            error: unstored,
          });
          return succeed({ tree, stored: false, notes });
        }
        // The worker stored the tree's record: the write that names it in the order puts nothing more.
        writes.stored(tree);
        const failure = await (commit([...get().trees, tree], tree.id) ?? SIGN_IN_FIRST);
        return succeed({ tree, stored: failure === null, notes });
      },

      clearError() {
        set({ error: null });
      },
    };
  });

  // Another profile (or nobody) signed in: nothing of the previous one stays visible or undoable.
  session.subscribe((now, before) => {
    if (storageKey(now.profile) === storageKey(before.profile)) return;
    writes.forget();
    store.setState({ ...initialFamilyTreeState });
  });
  return store;
}

export const useFamilyTreeStore = createFamilyTreeStore();
