// Selection rules of the feature picker, shared by the first set-up and the
// profile editor. A selection is an ordered list of ids; ids the catalogue
// does not know are carried along untouched.
import { allFeatureIds } from "../../stores/features";

/** Removes the id when present, else appends it at the end. */
export function toggleFeature(selection: readonly string[], id: string): string[] {
  return selection.includes(id) ? selection.filter((entry) => entry !== id) : [...selection, id];
}

/** Every catalogue id in catalogue order. */
export function tickAll(): string[] {
  return [...allFeatureIds];
}

/** Removes every catalogue id; ids the catalogue does not know stay. */
export function clearCatalogue(selection: readonly string[]): string[] {
  const known = new Set(allFeatureIds);
  return selection.filter((id) => !known.has(id));
}

/** How many catalogue features are ticked. */
export function tickedCount(selection: readonly string[]): number {
  const chosen = new Set(selection);
  return allFeatureIds.filter((id) => chosen.has(id)).length;
}

/** The selection a picker starts from: the list, or every feature for null. */
export function startingSelection(features: readonly string[] | null | undefined): string[] {
  return Array.isArray(features) ? [...features] : tickAll();
}

/** The label of the set-up screen's save button. */
export function openWithLabel(count: number): string {
  return `Save and open with ${count} ${count === 1 ? "feature" : "features"}`;
}
