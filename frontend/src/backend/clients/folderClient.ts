// The folders' calls, one back-end command each. `call` is the door they go
// through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function folderClient(call: Invoke = invoke) {
  return {
    /** The folders under `parentId`, or those at the top when it is null. */
    list: (parentId: string | null) => call("list_folders", { parentId }),
    create: (name: string, parentId?: string | null) =>
      call("create_folder", { name, parentId, icon: null, color: null }),
    delete: (id: string) => call("delete_folder", { id }),
  };
}
