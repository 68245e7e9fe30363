// The page's shared notes, blocks, folders and tasks. One instance for the
// page's lifetime, never stored, shared by every profile and not cleared at
// sign-out. Each action writes its state when its own answer arrives.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { errorText } from "./errorText";
import { invoke, type Invoke } from "./invoke";
import type {
  Block,
  Document,
  DocumentVersionSummary,
  Folder,
  GraphFilter,
  GraphLink,
  GraphView,
  JsonObject,
  NoteSnippet,
  SavedSearch,
  SearchHit,
  SplitResult,
  Task,
} from "./records";
import { downloadVaultArchive } from "./vaultArchive";

/** At most one automatic version per note in this many milliseconds. */
export const AUTO_SNAPSHOT_INTERVAL_MS = 300000;

/** The fields of a note that `updateDocument` can change, in record form. */
export type DocumentChanges = Partial<
  Pick<Document, "title" | "content" | "folder_id" | "tags" | "is_favorite" | "is_daily" | "properties" | "aliases">
>;

export type BlockChanges = Partial<Pick<Block, "block_type" | "content" | "position">>;

export interface TaskOptions {
  description?: string | null;
  due_date?: string | null;
  document_id?: string | null;
  priority?: number;
  tags?: string[];
}

export interface GraphDataShape {
  nodes: Array<{ id: string; title: string; folder_id: string | null }>;
  links: GraphLink[];
}

export interface DocumentState {
  documents: Document[];
  currentDocument: Document | null;
  currentBlocks: Block[];
  folders: Folder[];
  tasks: Task[];
  isLoading: boolean;
  error: string | null;
  lastSaved: string | null;
}

export interface DocumentActions {
  loadDocuments(folderId?: string): Promise<void>;
  loadDocument(id: string): Promise<void>;
  createDocument(title: string, folderId?: string | null, templateId?: string): Promise<Document | null>;
  updateDocument(id: string, changes: DocumentChanges): Promise<void>;
  setProperties(id: string, properties: JsonObject): Promise<void>;
  deleteDocument(id: string): Promise<void>;
  duplicateDocument(id: string): Promise<Document | null>;
  moveDocument(id: string, folderId: string | null): Promise<void>;
  splitDocument(id: string, blockId: string, keepLink?: boolean): Promise<SplitResult>;
  mergeDocuments(sourceId: string, targetId: string): Promise<Document>;
  importMarkdown(title: string, markdown: string, folderId?: string | null): Promise<Document | null>;
  /** The note's Markdown; rejects with the failure, which it has logged. */
  exportToMarkdown(id: string): Promise<string>;
  exportAllAsZip(): Promise<number>;

  snapshotNote(id: string, reason?: string): Promise<DocumentVersionSummary | null>;
  autoSnapshotNote(id: string): Promise<DocumentVersionSummary | null>;
  /** The note's versions; null when they could not be read. */
  loadVersions(documentId: string): Promise<DocumentVersionSummary[] | null>;
  restoreVersion(id: string): Promise<Document | null>;
  deleteVersion(id: string): Promise<void>;

  searchNotes(query: string): Promise<SearchHit[]>;
  searchDocuments(query: string): Promise<Document[]>;
  loadSavedSearches(): Promise<SavedSearch[]>;
  saveSearch(name: string, query: string): Promise<SavedSearch>;
  deleteSavedSearch(id: string): Promise<void>;

  trashDocument(id: string): Promise<void>;
  restoreDocument(id: string): Promise<void>;
  loadTrash(): Promise<Document[]>;
  deleteDocumentForever(id: string): Promise<void>;
  emptyTrash(): Promise<number>;

  setCurrentDocument(document: Document | null): void;
  loadBlocks(documentId: string): Promise<void>;
  createBlock(documentId: string, blockType: string, position?: number, content?: string): Promise<Block | null>;
  updateBlock(id: string, changes: BlockChanges): Promise<void>;
  deleteBlock(id: string): Promise<void>;
  /** Records a change stored by a screen's own command (a block's text): `lastSaved` = now. */
  markSaved(): void;

  loadFolders(): Promise<void>;
  createFolder(name: string, parentId?: string | null): Promise<Folder | null>;
  /** Answers the refusal's text when the back-end kept the folder, else null. */
  deleteFolder(id: string): Promise<string | null>;
  loadTasks(completed?: boolean): Promise<void>;
  createTask(title: string, options?: TaskOptions): Promise<Task | null>;
  completeTask(id: string, completed: boolean): Promise<void>;
  deleteTask(id: string): Promise<void>;

  /** The notes linking here; null when they could not be read. */
  getBacklinks(documentId: string): Promise<NoteSnippet[] | null>;
  getUnlinkedMentions(documentId: string): Promise<NoteSnippet[]>;
  linkMention(sourceDocumentId: string, targetDocumentId: string): Promise<boolean>;
  summarizeDocument(id: string): Promise<string>;
  suggestTags(id: string): Promise<string[]>;
  getGraphView(filter?: GraphFilter | null): Promise<GraphView>;
  getGraphData(): Promise<GraphDataShape>;
}

export type DocumentStore = DocumentState & DocumentActions;

export const initialDocumentState: DocumentState = {
  documents: [],
  currentDocument: null,
  currentBlocks: [],
  folders: [],
  tasks: [],
  isLoading: false,
  error: null,
  lastSaved: null,
};

function now(): string {
  return new Date().toISOString();
}

function log(phrase: string, failure: unknown): void {
  console.error(phrase, failure);
}

export interface DocumentStoreOptions {
  call?: Invoke;
  /** The clock of the auto-snapshot memory, in milliseconds since the epoch. */
  clock?: () => number;
}

export function createDocumentStore(options: DocumentStoreOptions = {}): UseBoundStore<StoreApi<DocumentStore>> {
  const call = options.call ?? invoke;
  const clock = options.clock ?? Date.now;
  // Note id → time of the last automatic snapshot attempt.
  const autoSnapshots = new Map<string, number>();

  return create<DocumentStore>()((set, get) => {
    /** Overwrites the changed fields of one note in the list and the open note. */
    const merge = (id: string, fields: Partial<Document>) => {
      const updated_at = now();
      set((state) => ({
        documents: state.documents.map((doc) => (doc.id === id ? { ...doc, ...fields, updated_at } : doc)),
        currentDocument:
          state.currentDocument && state.currentDocument.id === id
            ? { ...state.currentDocument, ...fields, updated_at }
            : state.currentDocument,
      }));
    };

    const remove = (id: string) => {
      set((state) => ({
        documents: state.documents.filter((doc) => doc.id !== id),
        currentDocument: state.currentDocument?.id === id ? null : state.currentDocument,
      }));
    };

    const fail = (failure: unknown) => set({ error: errorText(failure) });

    return {
      ...initialDocumentState,

      async loadDocuments(folderId) {
        set({ isLoading: true, error: null });
        try {
          const documents = await call("list_documents", { folderId });
          set({ documents, isLoading: false });
        } catch (failure) {
          log("Failed to load documents:", failure);
          set({ isLoading: false, error: errorText(failure) });
        }
      },

      async loadDocument(id) {
        set({ isLoading: true, error: null });
        try {
          const document = await call("get_document", { id });
          if (!document) {
            set({ isLoading: false });
            return;
          }
          const blocks = await call("get_document_blocks", { documentId: id });
          set({ currentDocument: document, currentBlocks: blocks, isLoading: false });
        } catch (failure) {
          log("Failed to load document:", failure);
          set({ isLoading: false, error: errorText(failure) });
        }
      },

      async createDocument(title, folderId, templateId) {
        set({ isLoading: true, error: null });
        try {
          const document = await call("create_document", {
            title,
            folderId: folderId ?? null,
            templateId: templateId ?? "",
          });
          set((state) => ({
            documents: [document, ...state.documents],
            currentDocument: document,
            isLoading: false,
            lastSaved: now(),
          }));
          return document;
        } catch (failure) {
          log("Failed to create document:", failure);
          set({ isLoading: false, error: errorText(failure) });
          return null;
        }
      },

      async updateDocument(id, changes) {
        try {
          await call("update_document", {
            id,
            title: changes.title,
            content: changes.content,
            folderId: changes.folder_id,
            tags: changes.tags,
            isFavorite: changes.is_favorite,
            isDaily: changes.is_daily,
            properties: changes.properties,
            aliases: changes.aliases,
          });
          merge(id, changes);
          set({ lastSaved: now() });
        } catch (failure) {
          log("Failed to update document:", failure);
          fail(failure);
          throw failure;
        }
      },

      async setProperties(id, properties) {
        try {
          await call("update_document", { id, properties });
          merge(id, { properties });
          set({ lastSaved: now() });
        } catch (failure) {
          fail(failure);
          throw failure;
        }
      },

      async deleteDocument(id) {
        try {
          await call("delete_document", { id });
          remove(id);
        } catch (failure) {
          log("Failed to delete document:", failure);
          fail(failure);
        }
      },

      async duplicateDocument(id) {
        try {
          const copy = await call("duplicate_document", { id });
          set((state) => ({ documents: [copy, ...state.documents] }));
          return copy;
        } catch (failure) {
          log("Failed to duplicate document:", failure);
          fail(failure);
          return null;
        }
      },

      async moveDocument(id, folderId) {
        try {
          await call("move_document", { id, folderId });
          merge(id, { folder_id: folderId });
        } catch (failure) {
          log("Failed to move document:", failure);
          fail(failure);
        }
      },

      async splitDocument(id, blockId, keepLink = true) {
        try {
          const result = await call("split_document", { id, blockId, keepLink });
          await get().loadDocuments();
          return result;
        } catch (failure) {
          log("Failed to split the note:", failure);
          fail(failure);
          throw failure;
        }
      },

      async mergeDocuments(sourceId, targetId) {
        try {
          const result = await call("merge_documents", { sourceId, targetId });
          await get().loadDocuments();
          return result;
        } catch (failure) {
          log("Failed to merge the notes:", failure);
          fail(failure);
          throw failure;
        }
      },

      async importMarkdown(title, markdown, folderId = null) {
        try {
          const document = await call("import_markdown", { title, markdown, folderId });
          set((state) => ({ documents: [document, ...state.documents] }));
          return document;
        } catch (failure) {
          log("Failed to import markdown:", failure);
          fail(failure);
          return null;
        }
      },

      async exportToMarkdown(id) {
        try {
          return await call("export_document_to_markdown", { id });
        } catch (failure) {
          log("Failed to export document:", failure);
          throw failure;
        }
      },

      async exportAllAsZip() {
        const records = await call("export_all_markdown");
        if (records.length === 0) return 0;
        await downloadVaultArchive(records, new Date());
        return records.length;
      },

      async snapshotNote(id, reason = "manual") {
        try {
          return await call("snapshot_document", { id, reason });
        } catch (failure) {
          log("Failed to save a version:", failure);
          fail(failure);
          throw failure;
        }
      },

      async autoSnapshotNote(id) {
        const last = autoSnapshots.get(id) ?? 0;
        const time = clock();
        if (time - last < AUTO_SNAPSHOT_INTERVAL_MS) return null;
        // Recorded before the call: a failed or empty snapshot also starts a new wait.
        autoSnapshots.set(id, time);
        return get().snapshotNote(id, "edit");
      },

      async loadVersions(documentId) {
        try {
          return await call("list_document_versions", { documentId });
        } catch (failure) {
          log("Failed to load versions:", failure);
          fail(failure);
          return null;
        }
      },

      async restoreVersion(id) {
        try {
          const restored = await call("restore_document_version", { id });
          const blocks = await call("get_document_blocks", { documentId: restored.id });
          const document = { ...restored, updated_at: now() };
          set((state) => {
            const isOpen = state.currentDocument?.id === document.id;
            return {
              documents: state.documents.map((doc) => (doc.id === document.id ? document : doc)),
              currentDocument: isOpen ? document : state.currentDocument,
              currentBlocks: isOpen ? blocks : state.currentBlocks,
              lastSaved: now(),
            };
          });
          return document;
        } catch (failure) {
          log("Failed to restore that version:", failure);
          fail(failure);
          return null;
        }
      },

      async deleteVersion(id) {
        try {
          await call("delete_document_version", { id });
        } catch (failure) {
          log("Failed to delete that version:", failure);
          fail(failure);
        }
      },

      async searchNotes(query) {
        try {
          return await call("search_notes", { query });
        } catch (failure) {
          log("Failed to search notes:", failure);
          fail(failure);
          return [];
        }
      },

      async searchDocuments(query) {
        try {
          return await call("search_documents", { query });
        } catch (failure) {
          log("Failed to search documents:", failure);
          return [];
        }
      },

      async loadSavedSearches() {
        try {
          return await call("list_saved_searches");
        } catch (failure) {
          log("Failed to load saved searches:", failure);
          return [];
        }
      },

      async saveSearch(name, query) {
        try {
          return await call("save_search", { name, query });
        } catch (failure) {
          fail(failure);
          throw failure;
        }
      },

      async deleteSavedSearch(id) {
        try {
          await call("delete_saved_search", { id });
        } catch (failure) {
          log("Failed to delete the saved search:", failure);
          fail(failure);
        }
      },

      async trashDocument(id) {
        try {
          await call("trash_document", { id });
          remove(id);
        } catch (failure) {
          log("Failed to move document to the trash:", failure);
          fail(failure);
        }
      },

      async restoreDocument(id) {
        try {
          await call("restore_document", { id });
          await get().loadDocuments();
        } catch (failure) {
          log("Failed to restore document:", failure);
          fail(failure);
          throw failure;
        }
      },

      async loadTrash() {
        try {
          return await call("list_trashed_documents");
        } catch (failure) {
          log("Failed to load the trash:", failure);
          fail(failure);
          return [];
        }
      },

      async deleteDocumentForever(id) {
        try {
          await call("delete_document", { id });
          set((state) => ({ documents: state.documents.filter((doc) => doc.id !== id) }));
        } catch (failure) {
          log("Failed to delete document:", failure);
          fail(failure);
          throw failure;
        }
      },

      async emptyTrash() {
        try {
          return await call("empty_trash");
        } catch (failure) {
          log("Failed to empty the trash:", failure);
          fail(failure);
          return 0;
        }
      },

      setCurrentDocument(document) {
        set({ currentDocument: document, currentBlocks: [] });
        if (document) void get().loadBlocks(document.id);
      },

      async loadBlocks(documentId) {
        try {
          const blocks = await call("get_document_blocks", { documentId });
          set({ currentBlocks: blocks });
        } catch (failure) {
          log("Failed to load blocks:", failure);
        }
      },

      async createBlock(documentId, blockType, position, content = "") {
        try {
          const block = await call("create_block", {
            documentId,
            blockType,
            content,
            position: position ?? get().currentBlocks.length,
            parentId: null,
          });
          set((state) => ({ currentBlocks: [...state.currentBlocks, block], lastSaved: now() }));
          return block;
        } catch (failure) {
          log("Failed to create block:", failure);
          return null;
        }
      },

      async updateBlock(id, changes) {
        try {
          await call("update_block", {
            id,
            blockType: changes.block_type,
            content: changes.content,
            position: changes.position,
          });
          set((state) => ({
            currentBlocks: state.currentBlocks.map((block) => (block.id === id ? { ...block, ...changes } : block)),
            lastSaved: now(),
          }));
        } catch (failure) {
          log("Failed to update block:", failure);
        }
      },

      async deleteBlock(id) {
        try {
          await call("delete_block", { id });
          set((state) => ({ currentBlocks: state.currentBlocks.filter((block) => block.id !== id), lastSaved: now() }));
        } catch (failure) {
          log("Failed to delete block:", failure);
        }
      },

      markSaved() {
        set({ lastSaved: now() });
      },

      async loadFolders() {
        try {
          const folders = await call("list_folders", { parentId: null });
          set({ folders });
        } catch (failure) {
          log("Failed to load folders:", failure);
        }
      },

      async createFolder(name, parentId) {
        try {
          const folder = await call("create_folder", { name, parentId, icon: null, color: null });
          set((state) => ({ folders: [...state.folders, folder] }));
          return folder;
        } catch (failure) {
          log("Failed to create folder:", failure);
          return null;
        }
      },

      async deleteFolder(id) {
        try {
          await call("delete_folder", { id });
          set((state) => ({ folders: state.folders.filter((folder) => folder.id !== id) }));
          return null;
        } catch (failure) {
          log("Failed to delete folder:", failure);
          return errorText(failure);
        }
      },

      async loadTasks(completed) {
        try {
          const tasks = await call("list_tasks", { completed });
          set({ tasks });
        } catch (failure) {
          log("Failed to load tasks:", failure);
        }
      },

      async createTask(title, options = {}) {
        try {
          const task = await call("create_task", {
            title,
            description: options.description,
            dueDate: options.due_date,
            documentId: options.document_id,
            priority: options.priority ?? 0,
            tags: options.tags ?? [],
          });
          set((state) => ({ tasks: [...state.tasks, task] }));
          return task;
        } catch (failure) {
          log("Failed to create task:", failure);
          return null;
        }
      },

      async completeTask(id, completed) {
        try {
          await call("update_task", { id, completed });
          set((state) => ({
            tasks: state.tasks.map((task) => {
              if (task.id !== id) return task;
              const { completed_at: _dropped, ...rest } = task;
              return completed ? { ...rest, completed, completed_at: now() } : { ...rest, completed };
            }),
          }));
        } catch (failure) {
          log("Failed to complete task:", failure);
        }
      },

      async deleteTask(id) {
        try {
          await call("delete_task", { id });
          set((state) => ({ tasks: state.tasks.filter((task) => task.id !== id) }));
        } catch (failure) {
          log("Failed to delete task:", failure);
        }
      },

      async getBacklinks(documentId) {
        try {
          return await call("get_backlinks", { documentId });
        } catch (failure) {
          log("Failed to get backlinks:", failure);
          return null;
        }
      },

      async getUnlinkedMentions(documentId) {
        try {
          return await call("get_unlinked_mentions", { documentId });
        } catch (failure) {
          log("Failed to find unlinked mentions:", failure);
          return [];
        }
      },

      async linkMention(sourceDocumentId, targetDocumentId) {
        try {
          return await call("link_unlinked_mention", { sourceDocumentId, targetDocumentId });
        } catch (failure) {
          log("Failed to link that mention:", failure);
          fail(failure);
          return false;
        }
      },

      async summarizeDocument(id) {
        return call("summarize_document", { id });
      },

      async suggestTags(id) {
        try {
          return await call("suggest_document_tags", { id });
        } catch (failure) {
          log("Failed to suggest tags:", failure);
          return [];
        }
      },

      async getGraphView(filter) {
        try {
          return await call("get_graph_view", { filter: filter ?? null });
        } catch (failure) {
          log("Failed to build the filtered graph:", failure);
          return { nodes: [], links: [], total_nodes: 0, total_links: 0 };
        }
      },

      async getGraphData() {
        try {
          const [notes, links] = await call("get_graph_data");
          return {
            nodes: notes.map(([id, title, folder_id]) => ({ id, title, folder_id })),
            links: links.map(([source, target]) => ({ source, target })),
          };
        } catch (failure) {
          log("Failed to get graph data:", failure);
          return { nodes: [], links: [] };
        }
      },
    };
  });
}

export const useDocumentStore = createDocumentStore();
