// The all-notes screen's list and selection: the notes a title and folder
// filter show, newest change first, and how the selection follows them.
import type { Document } from "../../backend/records";
import { noteListViews, type NoteListViews } from "../../stores/noteListViews";
import { counted } from "../../ui/counted";

/**
 * The notes of `views.newestFirst` in the folder and with the title asked
 * for, in its order; that list itself when nothing filters. Sorted once per
 * list and filtered per key: a stable sort and a filter give the same notes
 * in either order, and a key then costs one pass over the lower-cased
 * titles, not a sort.
 */
export function matchingNotes(views: NoteListViews, titleFilter: string, folderFilter: string): readonly Document[] {
  const needle = titleFilter.trim().toLowerCase();
  const { newestFirst, lowerTitles } = views;
  if (needle === "" && folderFilter === "") return newestFirst;
  const shown: Document[] = [];
  for (let at = 0; at < newestFirst.length; at += 1) {
    const document = newestFirst[at]!;
    if ((folderFilter === "" || document.folder_id === folderFilter) && lowerTitles[at]!.includes(needle))
      shown.push(document);
  }
  return shown;
}

export function shownNotes(documents: readonly Document[], titleFilter: string, folderFilter: string) {
  return matchingNotes(noteListViews(documents), titleFilter, folderFilter);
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
