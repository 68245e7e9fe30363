// The trash: notes moved there, restored, listed and deleted for good.
import { trashClient } from "../../backend/clients/trashClient";
import type { Document } from "../../backend/records";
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

export const trashSlice: Slice<TrashActions> =
  ({ call }) =>
  (set, get) => {
    const attempt = failureRules(set);
    const trash = trashClient(call);
    return {
      trashDocument: (id) =>
        attempt("shown", "Failed to move document to the trash:", async () => {
          await trash.trash(id);
          set((state) => withoutNote(state, id));
        }),

      restoreDocument: (id) =>
        attempt("shown, passed on", "Failed to restore document:", async () => {
          await trash.restore(id);
          await get().loadDocuments();
        }),

      loadTrash: () =>
        attempt(
          "shown",
          "Failed to load the trash:",
          () => trash.list(),
          () => [],
        ),

      deleteDocumentForever: (id) =>
        attempt("shown, passed on", "Failed to delete document:", async () => {
          await trash.deleteForever(id);
          set((state) => ({ documents: state.documents.filter((doc) => doc.id !== id) }));
        }),

      emptyTrash: () =>
        attempt(
          "shown",
          "Failed to empty the trash:",
          () => trash.empty(),
          () => 0,
        ),
    };
  };
