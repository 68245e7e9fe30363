// The notes: the list, the open note, their changes, copies, splits and
// merges, and Markdown in and out.
import { blockClient } from "../../backend/clients/blockClient";
import { documentClient } from "../../backend/clients/documentClient";
import type { Document, JsonObject, SplitResult } from "../../backend/records";
import { prepareNoteListViews } from "../noteListViews";
import { downloadVaultArchive, type ZipProgress } from "../vaultArchive";
import { failureRules } from "./failureRules";
import { withNoteFields } from "./noteListEdits";
import { now, type Slice } from "./slice";

/** The fields of a note that `updateDocument` can change, in record form. */
export type DocumentChanges = Partial<
  Pick<Document, "title" | "content" | "folder_id" | "tags" | "is_favorite" | "is_daily" | "properties" | "aliases">
>;

/** The notes' state: the list, the open note, and when a change was last recorded. */
export interface NoteState {
  documents: Document[];
  currentDocument: Document | null;
  lastSaved: string | null;
}

export const initialNoteState: NoteState = { documents: [], currentDocument: null, lastSaved: null };

export interface NoteActions {
  loadDocuments(folderId?: string): Promise<void>;
  loadDocument(id: string): Promise<void>;
  createDocument(title: string, folderId?: string | null, templateId?: string): Promise<Document | null>;
  updateDocument(id: string, changes: DocumentChanges): Promise<void>;
  setProperties(id: string, properties: JsonObject): Promise<void>;
  duplicateDocument(id: string): Promise<Document | null>;
  moveDocument(id: string, folderId: string | null): Promise<void>;
  splitDocument(id: string, blockId: string, keepLink?: boolean): Promise<SplitResult>;
  mergeDocuments(sourceId: string, targetId: string): Promise<Document>;
  importMarkdown(title: string, markdown: string, folderId?: string | null): Promise<Document | null>;
  /** The note's Markdown; rejects with the failure, which it has logged. */
  exportToMarkdown(id: string): Promise<string>;
  /** `onProgress` hears the notes zipped so far once the notes have been read. */
  exportAllAsZip(onProgress?: ZipProgress): Promise<number>;
}

export const notesSlice: Slice<NoteState & NoteActions> =
  ({ call }) =>
  (set, get) => {
    const attempt = failureRules(set);
    const notes = documentClient(call);
    const blocks = blockClient(call);
    return {
      ...initialNoteState,
      loadDocuments: (folderId) =>
        attempt("loading", "Failed to load documents:", async () => {
          const documents = await notes.list(folderId);
          const arrived = get().documents;
          // The list's views are made ready first, a slice at a time: taking the list is then one quick step.
          await prepareNoteListViews(documents);
          // A list the store changed meanwhile (a later read taken, a note added or changed here) holds what
          // this answer does not: taking it would undo that change, so the list is read again instead.
          // The same answer shared by two loads is taken once.
          const held = get().documents;
          if (held !== arrived && held !== documents) return get().loadDocuments(folderId);
          set({ documents, isLoading: false });
        }),

      loadDocument: (id) =>
        attempt("loading", "Failed to load document:", async () => {
          const document = await notes.get(id);
          if (!document) {
            set({ isLoading: false });
            return;
          }
          const currentBlocks = await blocks.list(id);
          set({ currentDocument: document, currentBlocks, isLoading: false });
        }),

      createDocument: (title, folderId, templateId) =>
        attempt(
          "loading",
          "Failed to create document:",
          async () => {
            const document = await notes.create(title, folderId ?? null, templateId ?? "");
            set((state) => ({
              documents: [document, ...state.documents],
              currentDocument: document,
              isLoading: false,
              lastSaved: now(),
            }));
            return document;
          },
          () => null,
        ),

      updateDocument: (id, changes) =>
        attempt("shown, passed on", "Failed to update document:", async () => {
          await notes.update(id, {
            title: changes.title,
            content: changes.content,
            folderId: changes.folder_id,
            tags: changes.tags,
            isFavorite: changes.is_favorite,
            isDaily: changes.is_daily,
            properties: changes.properties,
            aliases: changes.aliases,
          });
          set((state) => withNoteFields(state, id, changes));
          set({ lastSaved: now() });
        }),

      setProperties: (id, properties) =>
        attempt("shown, passed on", null, async () => {
          await notes.update(id, { properties });
          set((state) => withNoteFields(state, id, { properties }));
          set({ lastSaved: now() });
        }),

      duplicateDocument: (id) =>
        attempt(
          "shown",
          "Failed to duplicate document:",
          async () => {
            const copy = await notes.duplicate(id);
            set((state) => ({ documents: [copy, ...state.documents] }));
            return copy;
          },
          () => null,
        ),

      moveDocument: (id, folderId) =>
        attempt("shown", "Failed to move document:", async () => {
          await notes.move(id, folderId);
          set((state) => withNoteFields(state, id, { folder_id: folderId }));
        }),

      splitDocument: (id, blockId, keepLink = true) =>
        attempt("shown, passed on", "Failed to split the note:", async () => {
          const result = await notes.split(id, blockId, keepLink);
          await get().loadDocuments();
          return result;
        }),

      mergeDocuments: (sourceId, targetId) =>
        attempt("shown, passed on", "Failed to merge the notes:", async () => {
          const result = await notes.merge(sourceId, targetId);
          await get().loadDocuments();
          return result;
        }),

      importMarkdown: (title, markdown, folderId = null) =>
        attempt(
          "shown",
          "Failed to import markdown:",
          async () => {
            const document = await notes.importMarkdown(title, markdown, folderId);
            set((state) => ({ documents: [document, ...state.documents] }));
            return document;
          },
          () => null,
        ),

      exportToMarkdown: (id) => attempt("passed on", "Failed to export document:", () => notes.exportMarkdown(id)),

      async exportAllAsZip(onProgress) {
        const records = await notes.exportAllMarkdown();
        if (records.length === 0) return 0;
        await downloadVaultArchive(records, new Date(), onProgress);
        return records.length;
      },
    };
  };
