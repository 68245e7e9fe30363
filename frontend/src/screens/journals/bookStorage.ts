// The book creator's calls to the back-end: the journal notes for the
// chooser, a journal read back into pages, and the pages written into a note.
// Each command is awaited before the next is sent.
import type { Invoke } from "../../shell/invoke";
import { blocksForPages, pagesFromBlocks } from "./bookPages";
import { isJournalMethod, type Page } from "./journalEntries";

export interface JournalNote {
  id: string;
  title: string;
  updatedAt: string;
}

/** The notes written from a journal method, in the order the back-end lists them. */
export async function listJournals(call: Invoke): Promise<JournalNote[]> {
  const notes = await call("list_documents", {});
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
export async function readJournal(call: Invoke, id: string): Promise<StoredJournal> {
  const note = await call("get_document", { id });
  if (!note) throw "Document not found";
  const blocks = await call("get_document_blocks", { documentId: id });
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
export async function writeBook(call: Invoke, book: BookToSave, bound: (noteId: string) => void): Promise<{ created: boolean }> {
  let noteId = book.noteId;
  const created = noteId === null;
  if (noteId === null) {
    const note = await call("create_document", { title: book.title, folderId: null, templateId: book.templateId });
    noteId = note.id;
    bound(noteId);
  } else {
    await call("snapshot_document", { id: noteId, reason: REWRITE_REASON });
    await call("update_document", { id: noteId, title: book.title });
    for (const block of await call("get_document_blocks", { documentId: noteId })) {
      await call("delete_block", { id: block.id });
    }
  }
  let position = 0;
  for (const draft of blocksForPages(book.pages)) {
    await call("create_block", { documentId: noteId, blockType: draft.blockType, content: draft.content, position, parentId: null });
    position += 1;
  }
  return { created };
}
