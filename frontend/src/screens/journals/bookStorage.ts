// The book creator's calls to the back-end: the journal notes for the
// chooser, a journal read back into pages, and the pages written into a note.
// Each command is awaited before the next is sent.
import { blockClient } from "../../backend/clients/blockClient";
import { documentClient } from "../../backend/clients/documentClient";
import { versionClient } from "../../backend/clients/versionClient";
import type { Invoke } from "../../backend/invoke";
import { blocksForPages, pagesFromBlocks } from "./bookPages";
import { isJournalMethod, type Page } from "./journalEntries";

export interface JournalNote {
  id: string;
  title: string;
  updatedAt: string;
}

/** The notes written from a journal method, in the order the back-end lists them. */
export async function listJournals(call?: Invoke): Promise<JournalNote[]> {
  const notes = await documentClient(call).list();
  return notes
    .filter((note) => isJournalMethod(note.template_id))
    .map((note) => ({ id: note.id, title: note.title || "Untitled journal", updatedAt: note.updated_at }));
}

export interface StoredJournal {
  title: string;
  templateId: string | null;
  pages: Page[];
}

/** A journal note read back into pages; fails when the note no longer exists. */
export async function readJournal(id: string, call?: Invoke): Promise<StoredJournal> {
  const note = await documentClient(call).get(id);
  if (!note) throw "Document not found";
  const blocks = await blockClient(call).list(id);
  return { title: note.title, templateId: note.template_id, pages: pagesFromBlocks(blocks) };
}

export interface BookToSave {
  /** The note the book is bound to; none writes a new note. */
  noteId: string | null;
  title: string;
  templateId: string;
  pages: readonly Page[];
}

/** Reason recorded on the version taken before a save replaces a note's blocks. */
export const REWRITE_REASON = "before book save";

/**
 * Writes the book into its note: a new note, or the bound one rewritten
 * whole after a version of it is taken. `bound` hears the new note's id as
 * soon as it exists, so a save that fails later still rewrites that note
 * next time. Answers whether a note was created.
 */
export async function writeBook(
  book: BookToSave,
  bound: (noteId: string) => void,
  call?: Invoke,
): Promise<{ created: boolean }> {
  const notes = documentClient(call);
  const blocks = blockClient(call);
  let noteId = book.noteId;
  const created = noteId === null;
  if (noteId === null) {
    const note = await notes.create(book.title, null, book.templateId);
    noteId = note.id;
    bound(noteId);
  } else {
    await versionClient(call).snapshot(noteId, REWRITE_REASON);
    await notes.update(noteId, { title: book.title });
    for (const block of await blocks.list(noteId)) {
      await blocks.delete(block.id);
    }
  }
  let position = 0;
  for (const draft of blocksForPages(book.pages)) {
    await blocks.create(noteId, draft.blockType, draft.content, position);
    position += 1;
  }
  return { created };
}
