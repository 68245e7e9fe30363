// What the sidebar lists, worked out from the loaded notes.
import type { Document } from "../backend/records";

/** An entry is active on its own path and on every path below it. */
export function isActivePath(pathname: string, path: string): boolean {
  return pathname === path || pathname.startsWith(`${path}/`);
}

export function favoriteNotes(documents: readonly Document[]): Document[] {
  return documents.filter((doc) => doc.is_favorite);
}

const newerFirst = (a: Document, b: Document) =>
  a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0;

/**
 * The `count` notes with the latest `updated_at`, newest first; equal times
 * keep the list's order. One pass over the list, not a sort of it: the
 * sidebar works this out again whenever the list changes, and the list may
 * hold a hundred thousand notes.
 */
export function recentNotes(documents: readonly Document[], count = 5): Document[] {
  const latest: Document[] = [];
  for (const doc of documents) {
    if (latest.length === count && newerFirst(doc, latest[count - 1]!) >= 0) continue;
    let at = latest.length;
    while (at > 0 && newerFirst(doc, latest[at - 1]!) < 0) at -= 1;
    latest.splice(at, 0, doc);
    if (latest.length > count) latest.pop();
  }
  return latest;
}

/** The notes of each folder, in the list's order, worked out in one pass. */
export function notesByFolder(documents: readonly Document[]): ReadonlyMap<string, readonly Document[]> {
  const byFolder = new Map<string, Document[]>();
  for (const doc of documents) {
    if (doc.folder_id === null) continue;
    const inside = byFolder.get(doc.folder_id);
    if (inside) inside.push(doc);
    else byFolder.set(doc.folder_id, [doc]);
  }
  return byFolder;
}
