// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { SemanticIndexPanel } from "./SemanticIndexPanel";

afterEach(resetPage);

const EMPTY = { model: "nomic-embed-text", documents: 0, chunks: 0, updated_at: "" };

describe("the semantic index panel", () => {
  it("a build where every note failed says so twice: as the notice, not in the success colour, and as the error", async () => {
    const statuses: unknown[] = [];
    const ipc = fakeBridge({
      semantic_index_status: EMPTY,
      get_semantic_settings: { embedding_model: "nomic-embed-text" },
      reindex_semantic: {
        documents: 0,
        chunks: 0,
        unchanged: 0,
        skipped: 0,
        removed: 0,
        failures: ["Could not reach the server."],
      },
    }).install();
    renderAt("/search", <SemanticIndexPanel onStatus={(s) => statuses.push(s)} />);
    await screen.findByText("Not built yet — build it to search by meaning.");
    expect(screen.getByRole("button", { name: "Clear the semantic index" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Build index" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Could not reach the server.");
    const notice = await screen.findByTestId("index-notice");
    expect(notice.textContent).toBe("Nothing was indexed. Could not reach the server.");
    // A failure is never drawn in the success colour.
    expect(notice.className).not.toContain("text-emerald");
    expect(statuses).toEqual([EMPTY, EMPTY]);
    expect(ipc.names().filter((n) => n === "reindex_semantic")).toHaveLength(1);
  });

  it("a blank model name sets the default, and the field then shows the back-end's name", async () => {
    let stored = "custom-model";
    const ipc = fakeBridge({
      semantic_index_status: EMPTY,
      get_semantic_settings: () => ({ embedding_model: stored || "nomic-embed-text" }),
      set_semantic_settings: ({ embeddingModel }: Record<string, unknown>) => {
        stored = String(embeddingModel);
        return null;
      },
    }).install();
    renderAt("/search", <SemanticIndexPanel onStatus={() => {}} />);
    const field = (await screen.findByDisplayValue("custom-model")) as HTMLInputElement;
    expect(screen.getByRole("button", { name: "Set" })).toHaveProperty("disabled", true);
    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(
      (await screen.findByText("Using the default embedding model. Rebuild the index to use it.")).className,
    ).toContain("text-emerald");
    await waitFor(() => expect(field.value).toBe("nomic-embed-text"));
    expect(ipc.calls.find((c) => c.name === "set_semantic_settings")?.args).toEqual({ embeddingModel: "" });
  });
});
