// The calls for a note's saved versions, one back-end command each. `call` is
// the door they go through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function versionClient(call: Invoke = invoke) {
  return {
    /** Answers null when the note has not changed since its last version. */
    snapshot: (id: string, reason: string) => call("snapshot_document", { id, reason }),
    list: (documentId: string) => call("list_document_versions", { documentId }),
    restore: (id: string) => call("restore_document_version", { id }),
    delete: (id: string) => call("delete_document_version", { id }),
  };
}
