// Where a profile's trees live in the web view's local storage, and reading
// and writing them. Every failure of the storage itself reads as nothing
// stored or comes back as the message to show; nothing here throws.
import { normaliseTree } from "./normaliseTree";
import type { FamilyTree } from "./records";

/** The key of the earlier form of the feature, one store for everybody. */
export const BARE_KEY = "ostravell.familyTrees.v1";
/** Where a stored value that could not be read is kept before anything replaces it. */
export const UNREADABLE_KEY = "ostravell.familyTreesUnreadable.v1";

export const NO_STORAGE =
  "This window has no local storage, so the tree cannot be saved. Export it as a JSON backup before closing the app.";

export interface StorageOwner {
  id: number | string;
  username: string;
}

/** The user name as it stands in a storage key. */
export function userNameSlug(username: string): string {
  return username
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9._-]+/g, "-")
    .replace(/^[-.]+|[-.]+$/g, "");
}

/** The part of a profile's keys after the area name. */
function keySuffix(profile: StorageOwner): string {
  const slug = userNameSlug(profile.username);
  return `.${profile.id}${slug ? `.${slug}` : ""}`;
}

export function storageKey(profile: StorageOwner | null): string | null {
  return profile ? BARE_KEY + keySuffix(profile) : null;
}

/** The side key of a storage key: the same profile part under the area for unreadable values. */
export function unreadableKey(key: string): string {
  return UNREADABLE_KEY + key.slice(BARE_KEY.length);
}

export { pageStorage } from "../shell/pageStorage";

export interface StoredTrees {
  trees: FamilyTree[];
  activeId: string | null;
}

/**
 * The trees stored under the key, or null when nothing readable is there.
 * A value that cannot be read whole (not JSON, not a list of trees, or a tree
 * that cannot be normalised) is first copied under the side key, so the next
 * write does not destroy the only copy of it.
 */
export function readTrees(storage: Storage | null, key: string): StoredTrees | null {
  if (!storage) return null;
  let text: string | null;
  try {
    text = storage.getItem(key);
  } catch {
    return null;
  }
  if (text === null || text === "") return null;
  const stored = parseStored(text);
  if (!stored || stored.skipped) keepUnreadable(storage, key, text);
  if (!stored) return null;
  const { trees, activeId } = stored;
  return { trees, activeId: activeId !== null && trees.some((tree) => tree.id === activeId) ? activeId : (trees[0]?.id ?? null) };
}

function parseStored(text: string): { trees: FamilyTree[]; activeId: string | null; skipped: boolean } | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  const list = Object.hasOwn(record, "trees") ? record.trees : undefined;
  const trees: FamilyTree[] = [];
  let skipped = !Array.isArray(list);
  for (const element of Array.isArray(list) ? list : []) {
    const tree = normaliseTree(element, "Family tree");
    if (tree.ok) trees.push(tree.value);
    else skipped = true;
  }
  const active = Object.hasOwn(record, "activeId") ? record.activeId : null;
  return { trees, activeId: typeof active === "string" ? active : null, skipped };
}

function keepUnreadable(storage: Storage, key: string, text: string) {
  try {
    storage.setItem(unreadableKey(key), text);
  } catch {
    // Storage failures are not shown here; the value stays where it was until a write replaces it.
  }
}

/** Writes the trees under the key; the message to show when that failed, else null. */
export function writeTrees(storage: Storage | null, key: string, stored: StoredTrees): string | null {
  if (!storage) return NO_STORAGE;
  try {
    storage.setItem(key, JSON.stringify({ trees: stored.trees, activeId: stored.activeId }));
    return null;
  } catch (failure) {
    const reason = failure instanceof Error && failure.message ? `The tree could not be saved: ${failure.message}` : "The tree could not be saved";
    return `${reason}. Export it as a JSON backup, then remove a photo or an unused tree to make room.`;
  }
}

export function removeKey(storage: Storage | null, key: string): void {
  try {
    storage?.removeItem(key);
  } catch {
    // A key that cannot be removed stays; it is read only while the profile has nothing of its own.
  }
}
