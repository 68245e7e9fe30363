import { afterEach, describe, expect, it, vi } from "vitest";
import { createDocumentStore, type DocumentStore } from "../documentStore";
import { fakeBridge } from "../../testKit/testBridge";

afterEach(() => {
  vi.restoreAllMocks();
});

type Act = (store: DocumentStore) => Promise<unknown>;
const refused = "database is locked";

describe("a failed call, by the rule its action follows", () => {
  it.each<[string, string, Act, string | null, { answer: unknown } | "rejects", string | null]>([
    [
      "loading",
      "create_document",
      (s) => s.createDocument("x"),
      "Failed to create document:",
      { answer: null },
      refused,
    ],
    ["shown", "empty_trash", (s) => s.emptyTrash(), "Failed to empty the trash:", { answer: 0 }, refused],
    [
      "shown, passed on",
      "restore_document",
      (s) => s.restoreDocument("a"),
      "Failed to restore document:",
      "rejects",
      refused,
    ],
    ["shown, passed on without a phrase", "save_search", (s) => s.saveSearch("n", "q"), null, "rejects", refused],
    [
      "logged",
      "get_unlinked_mentions",
      (s) => s.getUnlinkedMentions("a"),
      "Failed to find unlinked mentions:",
      { answer: [] },
      null,
    ],
    [
      "passed on",
      "export_document_to_markdown",
      (s) => s.exportToMarkdown("a"),
      "Failed to export document:",
      "rejects",
      null,
    ],
  ])("%s (%s)", async (_rule, command, act, phrase, outcome, error) => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const bridge = fakeBridge({
      [command]: () => {
        throw refused;
      },
    });
    const store = createDocumentStore({ call: bridge.call });
    const answer = act(store.getState());
    if (outcome === "rejects") await expect(answer).rejects.toBe(refused);
    else expect(await answer).toEqual(outcome.answer);
    expect(store.getState()).toMatchObject({ isLoading: false, error });
    expect(logged.mock.calls).toEqual(phrase === null ? [] : [[phrase, refused]]);
  });
});
