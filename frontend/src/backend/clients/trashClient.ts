// The trash's calls: notes moved there, listed, restored and deleted for
// good; one back-end command each. `call` is the door they go through: the
// page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function trashClient(call: Invoke = invoke) {
  return {
    trash: (id: string) => call("trash_document", { id }),
    restore: (id: string) => call("restore_document", { id }),
    list: () => call("list_trashed_documents"),
    deleteForever: (id: string) => call("delete_document", { id }),
    empty: () => call("empty_trash"),
    /** Deletes the notes trashed more than `days` days ago; answers how many went. */
    purgeOld: (days: number) => call("purge_old_trash", { days }),
  };
}
