// The links between notes: the notes linking to one, its unlinked mentions,
// and the graph of every link.
import type { GraphFilter, GraphLink, GraphView, NoteSnippet } from "../records";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface GraphDataShape {
  nodes: Array<{ id: string; title: string; folder_id: string | null }>;
  links: GraphLink[];
}

export interface LinkActions {
  /** The notes linking here; null when they could not be read. */
  getBacklinks(documentId: string): Promise<NoteSnippet[] | null>;
  getUnlinkedMentions(documentId: string): Promise<NoteSnippet[]>;
  linkMention(sourceDocumentId: string, targetDocumentId: string): Promise<boolean>;
  getGraphView(filter?: GraphFilter | null): Promise<GraphView>;
  getGraphData(): Promise<GraphDataShape>;
}

export const linksSlice: Slice<LinkActions> = ({ call }) => (set) => {
  const attempt = failureRules(set);
  return {
    getBacklinks: (documentId) =>
      attempt("logged", "Failed to get backlinks:", () => call("get_backlinks", { documentId }), () => null),

    getUnlinkedMentions: (documentId) =>
      attempt("logged", "Failed to find unlinked mentions:", () => call("get_unlinked_mentions", { documentId }), () => []),

    linkMention: (sourceDocumentId, targetDocumentId) =>
      attempt(
        "shown",
        "Failed to link that mention:",
        () => call("link_unlinked_mention", { sourceDocumentId, targetDocumentId }),
        () => false,
      ),

    getGraphView: (filter) =>
      attempt(
        "logged",
        "Failed to build the filtered graph:",
        () => call("get_graph_view", { filter: filter ?? null }),
        () => ({ nodes: [], links: [], total_nodes: 0, total_links: 0 }),
      ),

    getGraphData: () =>
      attempt(
        "logged",
        "Failed to get graph data:",
        async () => {
          const [notes, links] = await call("get_graph_data");
          return {
            nodes: notes.map(([id, title, folder_id]) => ({ id, title, folder_id })),
            links: links.map(([source, target]) => ({ source, target })),
          };
        },
        () => ({ nodes: [], links: [] }),
      ),
  };
};
