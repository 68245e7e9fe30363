// The two long jobs over a profile's stored trees, whatever keeps the
// records: reading them (with what the load plan says to store first: trees
// moved over, a fresh tree, unreadable records moved aside) and storing an
// imported file's tree. The trees' worker runs them over IndexedDB; the page
// runs them itself only when the worker cannot start.
import { loadPlan, type LegacyTexts, type LoadPlan } from "./loadPlan";
import type { FamilyTree } from "./records";
import type { PeopleProgress } from "./gedcomImport";
import type { RecordsDoor } from "./treeDatabase";
import { asImported, readTreeFile, type PickedFile } from "./treeFiles";
import { saveFailure } from "./treeStorage";
import type { ImportAnswer, LoadAnswer } from "./treeWorkTypes";

/** The plan with the failure of its write, if it had one. Rejects when the records cannot be reached at all. */
export async function loadStored(
  door: RecordsDoor,
  owner: string,
  legacy: LegacyTexts,
): Promise<{ plan: LoadPlan; failure: string | null }> {
  const plan = loadPlan(await door.readRecords(owner), legacy);
  if (!plan.write) return { plan, failure: null };
  try {
    await door.writeChange(owner, plan.write);
    return { plan, failure: null };
  } catch (error) {
    return { plan, failure: saveFailure(error) };
  }
}

/** The file's tree under a fresh id, stored as a record the order does not name yet; `onSaving` hears when reading ended. */
export async function importStored(
  door: RecordsDoor,
  owner: string,
  file: PickedFile,
  progress: PeopleProgress,
  onSaving: () => void,
): Promise<ImportAnswer> {
  const read = await readTreeFile(file, progress);
  if (!read.ok) return { ok: false, message: read.message };
  const tree = asImported(read.value.tree);
  const { notes } = read.value;
  onSaving();
  try {
    await door.putTree(owner, tree);
    return { ok: true, tree, failure: null, notes };
  } catch (error) {
    return { ok: true, tree, failure: saveFailure(error), notes };
  }
}

/** The trees in the order they are handed to the page: the open one first, so the screen can show it while the others come. */
export function openTreeFirst(trees: readonly FamilyTree[], activeId: string | null): FamilyTree[] {
  const open = trees.find((tree) => tree.id === activeId);
  return open ? [open, ...trees.filter((tree) => tree !== open)] : [...trees];
}

/** Trees handed over open tree first, back in their stored order: the last one handed over of each id the order names. */
export function inStoredOrder(trees: readonly FamilyTree[], order: readonly string[]): FamilyTree[] {
  const byId = new Map(trees.map((tree) => [tree.id, tree]));
  return order.flatMap((id) => byId.get(id) ?? []);
}

/** A load's end as the page takes it: the earlier form's text counts as moved only once the write is confirmed. */
export function loadAnswer(
  { plan, failure }: { plan: LoadPlan; failure: string | null },
  trees = plan.trees,
): LoadAnswer {
  return {
    ok: true,
    trees,
    activeId: plan.activeId,
    movedFrom: failure ? null : plan.movedFrom,
    unreadable: plan.unreadable,
    failure,
  };
}
