// The collections' calls, one back-end command each. `call` is the door they
// go through: the page's `invoke`, or a test's stand-in.
import type { JsonValue } from "../records";
import { type Invoke, invoke } from "../invoke";

export function collectionClient(call: Invoke = invoke) {
  return {
    list: () => call("list_collections"),
    create: (name: string, description: string | null) => call("create_collection", { name, description }),
    delete: (id: string) => call("delete_collection", { id }),
    listItems: (collectionId: string) => call("get_collection_items", { collectionId }),
    createItem: (collectionId: string, values: JsonValue) => call("create_collection_item", { collectionId, values }),
    deleteItem: (id: string) => call("delete_collection_item", { id }),
  };
}
