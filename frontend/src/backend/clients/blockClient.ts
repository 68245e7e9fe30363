// The calls for a note's blocks and the tables they hold, one back-end
// command each. `call` is the door they go through: the page's `invoke`, or a
// test's stand-in.
import type { CommandArgs } from "../commands";
import type { TableData } from "../records";
import { type Invoke, invoke } from "../invoke";

export function blockClient(call: Invoke = invoke) {
  return {
    list: (documentId: string) => call("get_document_blocks", { documentId }),
    /** A block under `parentId`, at the note's top level when that is null. */
    create: (
      documentId: string,
      blockType: string,
      content: string,
      position: number,
      parentId: string | null = null,
    ) => call("create_block", { documentId, blockType, content, position, parentId }),
    update: (id: string, changes: Omit<CommandArgs<"update_block">, "id">) => call("update_block", { id, ...changes }),
    delete: (id: string) => call("delete_block", { id }),
    /** The listed blocks take the positions 0, 1, 2, ... of their places in the list. */
    reorder: (documentId: string, blockIds: string[]) => call("reorder_blocks", { documentId, blockIds }),
    getTable: (blockId: string) => call("get_table_data", { blockId }),
    setTable: (blockId: string, table: TableData) => call("set_table_data", { blockId, table }),
  };
}
