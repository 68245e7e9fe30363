// The names a profile's trees are stored under, reading the value of the
// earlier form of the store (one text in the web view's local storage, moved
// into IndexedDB once), and the messages of a failed save. Every failure of
// the storage itself reads as nothing stored; nothing here throws.
import { normaliseTree } from "./normaliseTree";
import type { FamilyTree } from "./records";

/** The key of the earlier form of the feature, one store for everybody. */
export const BARE_KEY = "ostravell.familyTrees.v1";
/** Where a stored value that could not be read is kept before anything replaces it. */
export const UNREADABLE_KEY = "ostravell.familyTreesUnreadable.v1";

export const NO_STORAGE =
  "This window has no local storage, so the tree cannot be saved. Export it as a JSON backup before closing the app.";
const MAKE_ROOM = ". Export it as a JSON backup, then remove a photo or an unused tree to make room.";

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

export { pageStorage } from "../webView/pageStorage";

export interface StoredTrees {
  trees: FamilyTree[];
  activeId: string | null;
}

/** A stored text read as trees; `skipped` when some of it could not be read. Null when none of it could. */
export function parseStoredText(text: string): (StoredTrees & { skipped: boolean }) | null {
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
  return { trees, activeId: openTreeId(trees, typeof active === "string" ? active : null), skipped };
}

/** The stored open tree when it is one of the trees, else the first tree's id. */
export function openTreeId(trees: readonly FamilyTree[], activeId: string | null): string | null {
  return activeId !== null && trees.some((tree) => tree.id === activeId) ? activeId : (trees[0]?.id ?? null);
}

/** The text stored under a local-storage key; null when there is none or it cannot be read. */
export function storedText(storage: Storage | null, key: string): string | null {
  try {
    const text = storage?.getItem(key) ?? null;
    return text === "" ? null : text;
  } catch {
    return null;
  }
}

/** Copies a text that could not be read under the key's side key, so nothing written later destroys the only copy. */
export function keepUnreadable(storage: Storage | null, key: string, text: string): void {
  try {
    storage?.setItem(unreadableKey(key), text);
  } catch {
    // Storage failures are not shown here; the value stays where it was.
  }
}

export function removeKey(storage: Storage | null, key: string): void {
  try {
    storage?.removeItem(key);
  } catch {
    // A key that cannot be removed stays; it is read only while the profile has nothing of its own.
  }
}

/** The message of a save that failed with `failure`. */
export function saveFailure(failure: unknown): string {
  // A storage's refusal may carry only its name (IndexedDB's "QuotaExceededError" often does).
  const named = failure instanceof Error || (typeof DOMException !== "undefined" && failure instanceof DOMException);
  const error = failure as Error;
  const own = named
    ? error.message || (error.name !== "Error" ? error.name : "")
    : typeof failure === "string"
      ? failure
      : "";
  return `${own ? `The tree could not be saved: ${own}` : "The tree could not be saved"}${MAKE_ROOM}`;
}
