// The calls of the search by wording and of the saved searches, one back-end
// command each. `call` is the door they go through: the page's `invoke`, or a
// test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function searchClient(call: Invoke = invoke) {
  return {
    searchNotes: (query: string) => call("search_notes", { query }),
    listSaved: () => call("list_saved_searches"),
    save: (name: string, query: string) => call("save_search", { name, query }),
    deleteSaved: (id: string) => call("delete_saved_search", { id }),
  };
}
