// The trash: notes moved there, restored, listed and deleted for good.
import type { Document } from "../records";
import { failureRules } from "./failureRules";
import { withoutNote } from "./noteListEdits";
import type { Slice } from "./slice";

export interface TrashActions {
  trashDocument(id: string): Promise<void>;
  restoreDocument(id: string): Promise<void>;
  loadTrash(): Promise<Document[]>;
  deleteDocumentForever(id: string): Promise<void>;
  emptyTrash(): Promise<number>;
}

export const trashSlice: Slice<TrashActions> = ({ call }) => (set, get) => {
  const attempt = failureRules(set);
  return {
    trashDocument: (id) =>
      attempt("shown", "Failed to move document to the trash:", async () => {
        await call("trash_document", { id });
        set((state) => withoutNote(state, id));
      }),

    restoreDocument: (id) =>
      attempt("shown, passed on", "Failed to restore document:", async () => {
        await call("restore_document", { id });
        await get().loadDocuments();
      }),

    loadTrash: () => attempt("shown", "Failed to load the trash:", () => call("list_trashed_documents"), () => []),

    deleteDocumentForever: (id) =>
      attempt("shown, passed on", "Failed to delete document:", async () => {
        await call("delete_document", { id });
        set((state) => ({ documents: state.documents.filter((doc) => doc.id !== id) }));
      }),

    emptyTrash: () => attempt("shown", "Failed to empty the trash:", () => call("empty_trash"), () => 0),
  };
};
