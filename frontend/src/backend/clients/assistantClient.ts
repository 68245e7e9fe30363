// The note assistant's calls, one back-end command each. `call` is the door
// they go through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function assistantClient(call: Invoke = invoke) {
  return {
    summarize: (id: string) => call("summarize_document", { id }),
    suggestTags: (id: string) => call("suggest_document_tags", { id }),
  };
}
