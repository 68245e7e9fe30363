// What the family-tree store knows of its writes: each tree as its last write
// stored it, whether the loaded trees may be written at all, and a count of
// loads and profile changes so an answer that comes for an earlier one is
// dropped. A write stores what changed since the last one; a failure takes
// back only what that write set, so the trees are written again next time.
import type { FamilyTree } from "./records";
import type { TreePlace } from "./treePlace";
import { NO_STORAGE } from "./treeStorage";

export interface TreeWrites {
  /** Counts loads and profile changes. */
  readonly generation: number;
  /** Whether the loaded trees may be written (they were read from where they are kept). */
  readonly writable: boolean;
  /** The load that runs, else null. */
  loading: Promise<void> | null;
  /** Drops what is known of the profile's writes, and every answer still on its way. */
  forget(): void;
  /** Takes the trees just read as stored, when they were read without a failure. */
  readFrom(trees: readonly FamilyTree[] | null, writable: boolean): void;
  /** Takes one tree as stored (a worker wrote its record). */
  stored(tree: FamilyTree): void;
  /** Stores what changed since the last write; answers the failure, or null once stored. */
  write(owner: string, trees: FamilyTree[], activeId: string | null): Promise<string | null>;
}

/** `onFailure` hears a write's failure, unless a load or a profile change came since it began. */
export function createTreeWrites(place: TreePlace, onFailure: (failure: string) => void): TreeWrites {
  /** Each tree as its last write stored it (or one on the way stores it), by id. */
  let written = new Map<string, FamilyTree>();
  let writable = false;
  let generation = 0;

  const restoreEntry = (id: string, value: FamilyTree | undefined) => {
    if (value === undefined) written.delete(id);
    else written.set(id, value);
  };

  const writes: TreeWrites = {
    get generation() {
      return generation;
    },
    get writable() {
      return writable;
    },
    loading: null,
    forget() {
      generation += 1;
      written = new Map();
      writable = false;
      writes.loading = null;
    },
    readFrom(trees, canWrite) {
      written = new Map(trees ? trees.map((tree) => [tree.id, tree]) : []);
      writable = canWrite;
    },
    stored(tree) {
      written.set(tree.id, tree);
    },
    write(owner, trees, activeId) {
      const now = generation;
      const put = trees.filter((tree) => written.get(tree.id) !== tree);
      const kept = new Set(trees.map((tree) => tree.id));
      const remove = [...written.keys()].filter((id) => !kept.has(id));
      const before = new Map([...put.map((tree) => tree.id), ...remove].map((id) => [id, written.get(id)]));
      for (const tree of put) written.set(tree.id, tree);
      for (const id of remove) written.delete(id);
      const stored = writable
        ? place.write(owner, { order: trees.map((tree) => tree.id), activeId, put, remove })
        : Promise.resolve(NO_STORAGE);
      return stored.then((failure) => {
        if (failure === null || now !== generation) return failure;
        // Only what this write set is taken back: a later write of the same tree stands.
        for (const tree of put) if (written.get(tree.id) === tree) restoreEntry(tree.id, before.get(tree.id));
        for (const id of remove) if (!written.has(id)) restoreEntry(id, before.get(id));
        onFailure(failure);
        return failure;
      });
    },
  };
  return writes;
}
