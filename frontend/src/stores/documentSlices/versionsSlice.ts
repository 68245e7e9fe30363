// A note's versions: saved by hand, automatically at most once in a while,
// listed, restored over the note and deleted.
import { blockClient } from "../../backend/clients/blockClient";
import { versionClient } from "../../backend/clients/versionClient";
import type { Document, DocumentVersionSummary } from "../../backend/records";
import { failureRules } from "./failureRules";
import { now, type Slice } from "./slice";

/** At most one automatic version per note in this many milliseconds. */
export const AUTO_SNAPSHOT_INTERVAL_MS = 300000;

export interface VersionActions {
  snapshotNote(id: string, reason?: string): Promise<DocumentVersionSummary | null>;
  autoSnapshotNote(id: string): Promise<DocumentVersionSummary | null>;
  /** The note's versions; null when they could not be read. */
  loadVersions(documentId: string): Promise<DocumentVersionSummary[] | null>;
  restoreVersion(id: string): Promise<Document | null>;
  deleteVersion(id: string): Promise<void>;
}

export const versionsSlice: Slice<VersionActions> =
  ({ call, clock }) =>
  (set, get) => {
    const attempt = failureRules(set);
    const versions = versionClient(call);
    const blocks = blockClient(call);
    // Note id → time of the last automatic snapshot attempt.
    const autoSnapshots = new Map<string, number>();
    return {
      snapshotNote: (id, reason = "manual") =>
        attempt("shown, passed on", "Failed to save a version:", () => versions.snapshot(id, reason)),

      async autoSnapshotNote(id) {
        const last = autoSnapshots.get(id) ?? 0;
        const time = clock();
        if (time - last < AUTO_SNAPSHOT_INTERVAL_MS) return null;
        // Recorded before the call: a failed or empty snapshot also starts a new wait.
        autoSnapshots.set(id, time);
        return get().snapshotNote(id, "edit");
      },

      loadVersions: (documentId) =>
        attempt(
          "shown",
          "Failed to load versions:",
          () => versions.list(documentId),
          () => null,
        ),

      restoreVersion: (id) =>
        attempt(
          "shown",
          "Failed to restore that version:",
          async () => {
            const restored = await versions.restore(id);
            const restoredBlocks = await blocks.list(restored.id);
            const document = { ...restored, updated_at: now() };
            set((state) => {
              const isOpen = state.currentDocument?.id === document.id;
              return {
                documents: state.documents.map((doc) => (doc.id === document.id ? document : doc)),
                currentDocument: isOpen ? document : state.currentDocument,
                currentBlocks: isOpen ? restoredBlocks : state.currentBlocks,
                lastSaved: now(),
              };
            });
            return document;
          },
          () => null,
        ),

      deleteVersion: (id) =>
        attempt("shown", "Failed to delete that version:", async () => {
          await versions.delete(id);
        }),
    };
  };
