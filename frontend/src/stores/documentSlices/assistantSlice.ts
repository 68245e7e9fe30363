// What the assistant offers for a note: a summary and suggested tags.
import { assistantClient } from "../../backend/clients/assistantClient";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface AssistantActions {
  summarizeDocument(id: string): Promise<string>;
  suggestTags(id: string): Promise<string[]>;
}

export const assistantSlice: Slice<AssistantActions> =
  ({ call }) =>
  (set) => {
    const attempt = failureRules(set);
    const assistant = assistantClient(call);
    return {
      async summarizeDocument(id) {
        return assistant.summarize(id);
      },
      // A failure is passed on, so the panel shows its message as it does the summary's.
      suggestTags: (id) => attempt("passed on", "Failed to suggest tags:", () => assistant.suggestTags(id)),
    };
  };
