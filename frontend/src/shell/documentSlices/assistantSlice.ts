// What the assistant offers for a note: a summary and suggested tags.
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface AssistantActions {
  summarizeDocument(id: string): Promise<string>;
  suggestTags(id: string): Promise<string[]>;
}

export const assistantSlice: Slice<AssistantActions> = ({ call }) => (set) => {
  const attempt = failureRules(set);
  return {
    async summarizeDocument(id) {
      return call("summarize_document", { id });
    },
    // A failure is passed on, so the panel shows its message as it does the summary's.
    suggestTags: (id) => attempt("passed on", "Failed to suggest tags:", () => call("suggest_document_tags", { id })),
  };
};
