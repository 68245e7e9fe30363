// For the store's tests: the records of every profile kept in memory, with
// a quota that can be set, behind the same place the page uses over
// IndexedDB (the same load plan, import and local-storage steps).
import { importStored, loadAnswer, loadStored, openTreeFirst } from "../familyTree/loadStored";
import type { RecordsDoor, StoredRecords, TreeChange } from "../familyTree/treeDatabase";
import { makePlace, type TreePlace } from "../familyTree/treePlace";

export interface MemoryRecords extends RecordsDoor {
  owners: Map<string, { state: unknown; trees: Map<string, unknown>; aside: unknown[] }>;
  /** Past this many bytes of stored JSON a write fails as a full store does. */
  quota: number;
  /** Whether the records can be reached at all. */
  reachable: boolean;
  /** While set, a load hands over the open tree and then waits for it before answering with all trees. */
  holdLoad: Promise<void> | null;
}

export const QUOTA_MESSAGE = "The write exceeded the quota";

export function memoryRecords(): MemoryRecords {
  const owners: MemoryRecords["owners"] = new Map();
  const of = (owner: string) => {
    let found = owners.get(owner);
    if (!found) {
      found = { state: undefined, trees: new Map(), aside: [] };
      owners.set(owner, found);
    }
    return found;
  };
  const size = (owner: { state: unknown; trees: Map<string, unknown> }) =>
    JSON.stringify([owner.state ?? null, [...owner.trees.values()]]).length;
  const records: MemoryRecords = {
    owners,
    quota: Infinity,
    reachable: true,
    holdLoad: null,
    async readRecords(owner): Promise<StoredRecords> {
      if (!records.reachable) throw new Error("The records cannot be reached");
      const found = of(owner);
      return {
        state: structuredClone(found.state),
        trees: new Map([...found.trees].map(([id, tree]) => [id, structuredClone(tree)])),
      };
    },
    async writeChange(owner, change: TreeChange) {
      const found = of(owner);
      const trees = new Map(found.trees);
      for (const id of change.remove) trees.delete(id);
      for (const tree of change.put) trees.set(tree.id, structuredClone(tree));
      const state = { order: change.order, activeId: change.activeId };
      if (size({ state, trees }) > records.quota) throw new Error(QUOTA_MESSAGE);
      found.aside.push(...(change.keepAside ?? []));
      found.trees = trees;
      found.state = state;
    },
    async putTree(owner, tree) {
      const found = of(owner);
      const trees = new Map(found.trees).set(tree.id, structuredClone(tree));
      if (size({ state: found.state, trees }) > records.quota) throw new Error(QUOTA_MESSAGE);
      found.trees = trees;
    },
  };
  return records;
}

export function memoryPlace(records: MemoryRecords, storage: () => Storage | null = () => localStorage): TreePlace {
  return makePlace({
    canStore: () => true,
    loadStored: async (owner, legacy, _onWork, onOpened) => {
      try {
        const loaded = await loadStored(records, owner, legacy);
        const [open] = openTreeFirst(loaded.plan.trees, loaded.plan.activeId);
        if (open) onOpened(open);
        await records.holdLoad;
        return loadAnswer(loaded);
      } catch (error) {
        return { ok: false, message: String(error) };
      }
    },
    writeChange: records.writeChange,
    importFile: (owner, file, onWork) =>
      importStored(
        records,
        owner,
        file,
        (done, total) => onWork({ stage: "reading", done, total }),
        () => onWork({ stage: "saving" }),
      ),
    storage,
  });
}
