// The all-notes screen's list and selection: the notes a title and folder
// filter show, newest change first, and how the selection follows them.
import type { Document } from "../../backend/records";
import { counted } from "../../ui/counted";

export const shownTitle = (title: string) => title || "Untitled";

/** The notes newest change first; notes changed at the same time, or at no readable time, keep the list's order. */
export function newestFirst(documents: readonly Document[]): Document[] {
  const times = documents.map((document) => Date.parse(document.updated_at) || 0);
  // The back-end lists the newest change first already: such a list is kept as it is, without a sort.
  let inOrder = true;
  for (let i = 1; inOrder && i < times.length; i += 1) inOrder = times[i - 1]! >= times[i]!;
  if (inOrder) return [...documents];
  return times
    .map((_, at) => at)
    .sort((a, b) => times[b]! - times[a]!)
    .map((at) => documents[at]!);
}

/**
 * The notes of `sorted` in the folder and with the title asked for, in its
 * order; `sorted` itself when nothing filters. Sorted once per list and
 * filtered per key: a stable sort and a filter give the same notes in either
 * order, and a key then costs one pass over the titles, not a sort.
 */
export function matchingNotes(sorted: Document[], titleFilter: string, folderFilter: string): Document[] {
  const needle = titleFilter.trim().toLowerCase();
  if (needle === "" && folderFilter === "") return sorted;
  return sorted.filter(
    (document) =>
      (folderFilter === "" || document.folder_id === folderFilter) &&
      shownTitle(document.title).toLowerCase().includes(needle),
  );
}

export function shownNotes(documents: readonly Document[], titleFilter: string, folderFilter: string): Document[] {
  return matchingNotes(newestFirst(documents), titleFilter, folderFilter);
}

/** The selection without the notes no longer shown, in the order they were chosen. */
export function keepShown(selection: readonly string[], shown: readonly Document[]): string[] {
  if (selection.length === 0) return selection as string[];
  const ids = new Set(shown.map((document) => document.id));
  const kept = selection.filter((id) => ids.has(id));
  return kept.length === selection.length ? (selection as string[]) : kept;
}

export function everyShownSelected(selection: readonly string[], shown: readonly Document[]): boolean {
  const chosen = new Set(selection);
  return shown.length > 0 && shown.every((document) => chosen.has(document.id));
}

/** "Select all" / "Clear selection": clears when every shown note is chosen, else chooses exactly the shown ones. */
export function toggleAll(selection: readonly string[], shown: readonly Document[]): string[] {
  return everyShownSelected(selection, shown) ? [] : shown.map((document) => document.id);
}

export function toggleOne(selection: readonly string[], id: string): string[] {
  return selection.includes(id) ? selection.filter((chosen) => chosen !== id) : [...selection, id];
}

export type BulkAction = "move" | "tag" | "untag" | "trash";

export function bulkDoneMessage(action: BulkAction, changed: number): string {
  const notes = counted(changed, "note");
  switch (action) {
    case "move":
      return `Moved ${notes}.`;
    case "tag":
      return `Tagged ${notes}.`;
    case "untag":
      return `Untagged ${notes}.`;
    case "trash":
      return `Moved ${notes} to the trash.`;
  }
}
