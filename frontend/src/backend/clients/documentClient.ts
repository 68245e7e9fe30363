// The notes' calls: reading, making and changing notes, copies, splits and
// merges, Markdown in and out, and the changes made to many notes at once;
// one back-end command each. `call` is the door they go through: the page's
// `invoke`, or a test's stand-in.
import type { CommandArgs } from "../commands";
import { type Invoke, invoke } from "../invoke";

export function documentClient(call: Invoke = invoke) {
  return {
    /** The notes of a folder, or every note when `folderId` is absent or null. */
    list: (folderId?: string | null) => call("list_documents", { folderId }),
    /** The first `limit` notes of every note's list (newest change first): a screen's first rows before the whole list. */
    listFirst: (limit: number) => call("list_documents", { limit }),
    get: (id: string) => call("get_document", { id }),
    /** `day` (YYYY-MM-DD): the day the template's dates show, today when absent. */
    create: (title: string, folderId: string | null, templateId: string, day?: string) =>
      call("create_document", { title, folderId, templateId, day }),
    update: (id: string, changes: Omit<CommandArgs<"update_document">, "id">) =>
      call("update_document", { id, ...changes }),
    move: (id: string, folderId: string | null) => call("move_document", { id, folderId }),
    duplicate: (id: string) => call("duplicate_document", { id }),
    split: (id: string, blockId: string, keepLink: boolean) => call("split_document", { id, blockId, keepLink }),
    merge: (sourceId: string, targetId: string) => call("merge_documents", { sourceId, targetId }),
    /** Makes the note a link of `sourceId` names, and answers it. */
    createFromLink: (sourceId: string, title: string) => call("create_note_from_link", { sourceId, title }),
    importMarkdown: (title: string, markdown: string, folderId: string | null) =>
      call("import_markdown", { title, markdown, folderId }),
    exportMarkdown: (id: string) => call("export_document_to_markdown", { id }),
    exportAllMarkdown: () => call("export_all_markdown"),
    bulkMove: (ids: string[], folderId: string | null) => call("bulk_move_documents", { ids, folderId }),
    bulkTag: (ids: string[], tag: string, add: boolean) => call("bulk_tag_documents", { ids, tag, add }),
    bulkTrash: (ids: string[]) => call("bulk_trash_documents", { ids }),
  };
}
