// The calls for the links between notes: a note's stored links, the notes
// linking to it, its unlinked mentions, and the graph; one back-end command
// each. `call` is the door they go through: the page's `invoke`, or a test's
// stand-in.
import type { GraphFilter } from "../records";
import { type Invoke, invoke } from "../invoke";

export function linkClient(call: Invoke = invoke) {
  return {
    /** Rebuilds the note's stored links from its text. */
    refresh: (documentId: string) => call("refresh_document_links", { documentId }),
    backlinks: (documentId: string) => call("get_backlinks", { documentId }),
    unlinkedMentions: (documentId: string) => call("get_unlinked_mentions", { documentId }),
    linkMention: (sourceDocumentId: string, targetDocumentId: string) =>
      call("link_unlinked_mention", { sourceDocumentId, targetDocumentId }),
    graphView: (filter: GraphFilter | null) => call("get_graph_view", { filter }),
  };
}
