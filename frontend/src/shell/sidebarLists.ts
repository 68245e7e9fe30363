// What the sidebar lists, worked out from the loaded notes.
import type { Document } from "./records";

/** An entry is active on its own path and on every path below it. */
export function isActivePath(pathname: string, path: string): boolean {
  return pathname === path || pathname.startsWith(`${path}/`);
}

export function favoriteNotes(documents: readonly Document[]): Document[] {
  return documents.filter((doc) => doc.is_favorite);
}

/** The five notes with the latest `updated_at`, newest first. */
export function recentNotes(documents: readonly Document[], count = 5): Document[] {
  return [...documents].sort((a, b) => (a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0)).slice(0, count);
}

export function notesInFolder(documents: readonly Document[], folderId: string): Document[] {
  return documents.filter((doc) => doc.folder_id === folderId);
}

/** A note's title as every list shows it. */
export function noteTitle(doc: Pick<Document, "title">): string {
  return doc.title === "" ? "Untitled" : doc.title;
}
