// The links between notes: the notes linking to one, its unlinked mentions,
// and the graph of the links.
import { linkClient } from "../../backend/clients/linkClient";
import type { GraphFilter, GraphView, NoteSnippet } from "../../backend/records";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface LinkActions {
  /** The notes linking here; null when they could not be read. */
  getBacklinks(documentId: string): Promise<NoteSnippet[] | null>;
  getUnlinkedMentions(documentId: string): Promise<NoteSnippet[]>;
  linkMention(sourceDocumentId: string, targetDocumentId: string): Promise<boolean>;
  getGraphView(filter?: GraphFilter | null): Promise<GraphView>;
}

export const linksSlice: Slice<LinkActions> =
  ({ call }) =>
  (set) => {
    const attempt = failureRules(set);
    const links = linkClient(call);
    return {
      getBacklinks: (documentId) =>
        attempt(
          "logged",
          "Failed to get backlinks:",
          () => links.backlinks(documentId),
          () => null,
        ),

      getUnlinkedMentions: (documentId) =>
        attempt(
          "logged",
          "Failed to find unlinked mentions:",
          () => links.unlinkedMentions(documentId),
          () => [],
        ),

      linkMention: (sourceDocumentId, targetDocumentId) =>
        attempt(
          "shown",
          "Failed to link that mention:",
          () => links.linkMention(sourceDocumentId, targetDocumentId),
          () => false,
        ),

      getGraphView: (filter) =>
        attempt(
          "logged",
          "Failed to build the filtered graph:",
          () => links.graphView(filter ?? null),
          () => ({ nodes: [], links: [], total_nodes: 0, total_links: 0 }),
        ),
    };
  };
