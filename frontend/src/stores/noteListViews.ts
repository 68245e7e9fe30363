// What the screens show of a note list, worked out once per list: the notes
// newest change first with their titles as a filter matches them (all
// notes), and the favourites, the latest changes and each folder's notes (the
// sidebar). Over a hundred thousand notes that is more than a frame's work,
// so a list read from the back-end has its views prepared a slice at a time
// before the store takes it (prepareNoteListViews); the store then takes the
// list in one step and the screens find its views ready. A list made in the
// page (a note added to the front) has them worked out at once, when first
// asked for.
import type { Document } from "../backend/records";
import { noteTitle } from "../text/noteTitle";
import { pageTurn, RECORD_STEP, runInSlices, runWhole, sortSteps, type Steps } from "../webView/slicedWork";

export interface NoteListViews {
  /** The notes newest change first; notes changed at the same time, or at no readable time, keep the list's order. */
  newestFirst: readonly Document[];
  /** The title each note of `newestFirst` is shown with, lower-cased, at the same place: what a title filter matches. */
  lowerTitles: readonly string[];
  /** The favourite notes, in the list's order. */
  favorites: readonly Document[];
  /** The five notes with the latest `updated_at`, newest first; equal times keep the list's order. */
  recent: readonly Document[];
  /** The notes of each folder, in the list's order. */
  byFolder: ReadonlyMap<string, readonly Document[]>;
}

const RECENT_COUNT = 5;

const newerFirst = (a: Document, b: Document) =>
  a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0;

/** Puts `doc` into `latest` (the `count` latest so far, newest first) when it is among them. */
function keepLatest(latest: Document[], doc: Document, count: number) {
  if (latest.length === count && newerFirst(doc, latest[count - 1]!) >= 0) return;
  let at = latest.length;
  while (at > 0 && newerFirst(doc, latest[at - 1]!) < 0) at -= 1;
  latest.splice(at, 0, doc);
  if (latest.length > count) latest.pop();
}

function* newestFirstSteps(documents: readonly Document[]): Steps<Document[]> {
  const times = new Array<number>(documents.length);
  // The back-end lists the newest change first already: such a list is kept as it is, without a sort.
  let inOrder = true;
  for (let at = 0; at < documents.length; at += 1) {
    times[at] = Date.parse(documents[at]!.updated_at) || 0;
    if (at > 0 && times[at - 1]! < times[at]!) inOrder = false;
    if (at % RECORD_STEP === RECORD_STEP - 1) yield;
  }
  if (inOrder) return [...documents];
  const places = yield* sortSteps(
    times.map((_, at) => at),
    (a, b) => times[b]! - times[a]!,
  );
  return places.map((at) => documents[at]!);
}

function* viewSteps(documents: readonly Document[]): Steps<NoteListViews> {
  const newestFirst = yield* newestFirstSteps(documents);
  const lowerTitles = new Array<string>(newestFirst.length);
  const favorites: Document[] = [];
  const recent: Document[] = [];
  const byFolder = new Map<string, Document[]>();
  for (let at = 0; at < newestFirst.length; at += 1) {
    lowerTitles[at] = noteTitle(newestFirst[at]!).toLowerCase();
    const doc = documents[at]!;
    if (doc.is_favorite) favorites.push(doc);
    keepLatest(recent, doc, RECENT_COUNT);
    if (doc.folder_id !== null) {
      const inside = byFolder.get(doc.folder_id);
      if (inside) inside.push(doc);
      else byFolder.set(doc.folder_id, [doc]);
    }
    if (at % RECORD_STEP === RECORD_STEP - 1) yield;
  }
  return { newestFirst, lowerTitles, favorites, recent, byFolder };
}

const prepared = new WeakMap<readonly Document[], NoteListViews>();

/** The views of `documents`: the ones prepared for it, else worked out now (and kept for the next ask). */
export function noteListViews(documents: readonly Document[]): NoteListViews {
  let views = prepared.get(documents);
  if (!views) {
    views = runWhole(viewSteps(documents));
    prepared.set(documents, views);
  }
  return views;
}

/** Notes whose views take well under a frame's time to work out: such a list has them worked out at once. */
const AT_ONCE = 2000;

/** The lists whose views are being worked out in slices, with the work's end. */
const preparing = new WeakMap<readonly Document[], Promise<void>>();

/**
 * Works out the views of `documents` a slice at a time, letting the page draw
 * in between. The same list asked for again meanwhile (the sidebar and a
 * screen load the one shared answer) waits for the work already under way
 * rather than doing it a second time beside it.
 */
export async function prepareNoteListViews(documents: readonly Document[]): Promise<void> {
  if (prepared.has(documents)) return;
  if (documents.length <= AT_ONCE) {
    noteListViews(documents);
    return;
  }
  let preparation = preparing.get(documents);
  if (!preparation) {
    preparation = runInSlices(viewSteps(documents), () => prepared.has(documents))
      .then((views) => {
        if (views) prepared.set(documents, views);
        // The store takes the list and the screens draw it in a task of their own, not in the one
        // that ended the work: that task already used its slice.
        return pageTurn();
      })
      .finally(() => preparing.delete(documents));
    preparing.set(documents, preparation);
  }
  return preparation;
}

/** The notes newest change first (the `newestFirst` view of a list not kept). */
export function newestFirst(documents: readonly Document[]): Document[] {
  return runWhole(newestFirstSteps(documents));
}

/** The `count` notes with the latest `updated_at`, newest first, in one pass over the list. */
export function recentNotes(documents: readonly Document[], count = RECENT_COUNT): Document[] {
  const latest: Document[] = [];
  for (const doc of documents) keepLatest(latest, doc, count);
  return latest;
}
