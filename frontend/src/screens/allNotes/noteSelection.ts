// The all-notes screen's list and selection: the notes a title and folder
// filter show, newest change first, and how the selection follows them.
import type { Document } from "../../backend/records";
import { noteListViews, type NoteListViews } from "../../stores/noteListViews";
import { counted } from "../../ui/counted";

/** The notes a title and folder filter show of one list's views, and where they stand in it. */
export interface NoteMatches {
  views: NoteListViews;
  /** The title filter as matched: trimmed and lower-cased. */
  needle: string;
  folderFilter: string;
  /** The places in `views.newestFirst` of the notes shown; null when every note is shown. */
  places: Int32Array | null;
  /** The notes shown, in the order of `views.newestFirst`: that list itself when every note is shown. */
  shown: readonly Document[];
}

/**
 * The notes of `views.newestFirst` in the folder and with the title asked
 * for, in its order. Sorted once per list and filtered per key: a stable sort
 * and a filter give the same notes in either order, and a key then costs one
 * pass over the lower-cased titles, not a sort. A title that contains the one
 * `previous` matched (a key typed at the end, say) can only match notes that
 * one matched, so only those are looked at again.
 */
export function noteMatches(
  views: NoteListViews,
  titleFilter: string,
  folderFilter: string,
  previous: NoteMatches | null = null,
): NoteMatches {
  const needle = titleFilter.trim().toLowerCase();
  const { newestFirst, lowerTitles } = views;
  const narrows =
    previous !== null &&
    previous.views === views &&
    previous.folderFilter === folderFilter &&
    needle.includes(previous.needle);
  if (narrows && needle === previous.needle) return previous;
  const matches: NoteMatches = { views, needle, folderFilter, places: null, shown: newestFirst };
  if (needle === "" && folderFilter === "") return matches;
  const from = narrows ? previous.places : null;
  const count = from === null ? newestFirst.length : from.length;
  const places = new Int32Array(count);
  let kept = 0;
  for (let at = 0; at < count; at += 1) {
    const place = from === null ? at : from[at]!;
    if ((folderFilter === "" || newestFirst[place]!.folder_id === folderFilter) && lowerTitles[place]!.includes(needle))
      places[kept++] = place;
  }
  if (kept === newestFirst.length) return matches;
  const shown = new Array<Document>(kept);
  for (let at = 0; at < kept; at += 1) shown[at] = newestFirst[places[at]!]!;
  return { ...matches, places: places.subarray(0, kept), shown };
}

/** For tests: the notes the list shows for the two filters, in one call. */
export function shownNotes(documents: readonly Document[], titleFilter: string, folderFilter: string) {
  return noteMatches(noteListViews(documents), titleFilter, folderFilter).shown;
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
