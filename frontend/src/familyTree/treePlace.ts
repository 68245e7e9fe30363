// Where the store keeps a profile's trees: the page's IndexedDB, with the
// long work (loading, importing) in the trees' worker. The earlier form's
// text in local storage is handed to the load, kept aside when it cannot be
// read and removed once its trees are stored. The store is given this door,
// so its rules can also be tried over records kept in memory.
import { loadAnswer, loadStored } from "./loadStored";
import type { LegacyTexts } from "./loadPlan";
import { newTree, type FamilyTree } from "./records";
import { indexedRecords, type TreeChange } from "./treeDatabase";
import { BARE_KEY, keepUnreadable, NO_STORAGE, pageStorage, removeKey, saveFailure, storedText } from "./treeStorage";
import { importInWorker, loadInWorker } from "./treeWorkerRunner";
import type { ImportAnswer, LoadAnswer, TreeWork } from "./treeWorkTypes";

export interface LoadedTrees {
  trees: FamilyTree[];
  activeId: string | null;
  /** Why what was loaded is not all stored, else null. */
  failure: string | null;
  /**
   * False when the stored trees could not be reached: nothing is written then,
   * so a store that failed to open once never writes over trees it did not read.
   */
  writable: boolean;
}

export interface TreePlace {
  /** Reads the trees; `onOpened` hears the open tree as soon as it is read whole, before the others. */
  load(owner: string, onWork: (work: TreeWork) => void, onOpened?: (tree: FamilyTree) => void): Promise<LoadedTrees>;
  /** Stores the change whole; the message to show when that failed, else null. */
  write(owner: string, change: TreeChange): Promise<string | null>;
  /** Reads the file's tree and stores it under a fresh id, not yet in the trees' order. */
  importFile(owner: string, file: File, onWork: (work: TreeWork) => void): Promise<ImportAnswer>;
}

/** What a place is made of: the records' own jobs, and the local storage that holds the earlier form. */
export interface PlaceParts {
  canStore(): boolean;
  loadStored(
    owner: string,
    legacy: LegacyTexts,
    onWork: (work: TreeWork) => void,
    onOpened: (tree: FamilyTree) => void,
  ): Promise<LoadAnswer>;
  writeChange(owner: string, change: TreeChange): Promise<void>;
  importFile(owner: string, file: File, onWork: (work: TreeWork) => void): Promise<ImportAnswer>;
  storage(): Storage | null;
}

export function makePlace(parts: PlaceParts): TreePlace {
  return {
    async load(owner, onWork, onOpened = () => {}) {
      const storage = parts.storage();
      const keys = { profile: owner, bare: BARE_KEY } as const;
      const legacy = { profile: storedText(storage, owner), bare: storedText(storage, BARE_KEY) };
      const answer = parts.canStore() ? await parts.loadStored(owner, legacy, onWork, onOpened) : null;
      if (!answer || !answer.ok) {
        const first = newTree("My family");
        return { trees: [first], activeId: first.id, failure: NO_STORAGE, writable: false };
      }
      for (const source of answer.unreadable) {
        const text = legacy[source];
        if (text !== null) keepUnreadable(storage, keys[source], text);
      }
      // The earlier form's text goes only once its trees are confirmed stored.
      if (answer.movedFrom) removeKey(storage, keys[answer.movedFrom]);
      return { trees: answer.trees, activeId: answer.activeId, failure: answer.failure, writable: true };
    },
    async write(owner, change) {
      if (!parts.canStore()) return NO_STORAGE;
      try {
        await parts.writeChange(owner, change);
        return null;
      } catch (error) {
        return saveFailure(error);
      }
    },
    importFile: (owner, file, onWork) => parts.importFile(owner, file, onWork),
  };
}

export const browserPlace = makePlace({
  canStore: () => typeof indexedDB !== "undefined",
  async loadStored(owner, legacy, onWork, onOpened) {
    const answer = await loadInWorker(owner, legacy, onWork, onOpened);
    if (answer.ok) return answer;
    // The worker could not do it: the same reading on the page, slower but the same.
    try {
      return loadAnswer(await loadStored(indexedRecords, owner, legacy));
    } catch (error) {
      return { ok: false, message: error instanceof Error ? error.message : String(error) };
    }
  },
  writeChange: indexedRecords.writeChange,
  importFile: importInWorker,
  storage: pageStorage,
});
