// The JSON backup: the whole tree as the store holds it, photos, tags and
// starting person included.
import { normaliseTree, NOT_A_TREE } from "./normaliseTree";
import { refuse, type Outcome } from "./outcome";
import type { PeopleProgress } from "./gedcomImport";
import type { FamilyTree } from "./records";

export const NOT_JSON =
  "That file is not JSON. Use the JSON backup button to make one, or pick a .ged file to import GEDCOM.";
export const NO_PEOPLE = "That file has no people in it, so there is nothing to import.";

export function exportJsonBackup(tree: FamilyTree, now: Date = new Date()): string {
  return JSON.stringify({ format: "ostravell-family-tree", version: 1, exportedAt: now.toISOString(), tree }, null, 2);
}

export function importJsonBackup(text: string, progress?: PeopleProgress): Outcome<FamilyTree> {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return refuse(NOT_JSON);
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return refuse(NOT_A_TREE);
  const inner = Object.hasOwn(value, "tree") ? (value as { tree: unknown }).tree : undefined;
  const treeValue = typeof inner === "object" && inner !== null && !Array.isArray(inner) ? inner : value;
  const tree = normaliseTree(treeValue, "Family tree", progress);
  if (tree.ok && tree.value.people.length === 0) return refuse(NO_PEOPLE);
  return tree;
}
