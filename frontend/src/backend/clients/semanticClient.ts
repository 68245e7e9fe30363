// Search by meaning: the index, its settings, and the questions answered from
// the notes; one back-end command each. `call` is the door they go through:
// the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function semanticClient(call: Invoke = invoke) {
  return {
    status: () => call("semantic_index_status"),
    getSettings: () => call("get_semantic_settings"),
    setEmbeddingModel: (embeddingModel: string) => call("set_semantic_settings", { embeddingModel }),
    clear: () => call("clear_semantic_index"),
    reindex: () => call("reindex_semantic"),
    search: (query: string, limit: number) => call("semantic_search", { query, limit }),
    ask: (question: string) => call("ask_notes", { question }),
  };
}
