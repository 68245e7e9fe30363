// @vitest-environment jsdom
// The screens' own rules around the tag rename, the trash purge and the vault
// report, against the fake bridge.
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Task, VaultHealthReport } from "../backend/records";
import { fakeBridge } from "../testKit/testBridge";
import { renderAt, resetPage } from "../testKit/testDom";
import { note } from "../testKit/testRecords";
import { TagsScreen } from "./tags/TagsScreen";
import { TrashScreen } from "./trash/TrashScreen";
import { emptyHealthReport } from "./vaultHealth/healthTexts";
import { VaultHealthScreen } from "./vaultHealth/VaultHealthScreen";

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

const task = (id: string, tags: string[]): Task => ({
  id,
  title: `Task ${id}`,
  description: null,
  completed: false,
  due_date: null,
  document_id: null,
  priority: 0,
  tags,
  created_at: "",
});

describe("TagsScreen", () => {
  it("renames through rename_tag, reloads, reports the items and selects the typed name", async () => {
    let tags = ["idea"];
    const bridge = fakeBridge({
      list_documents: () => [note("1", { title: "Seed", tags })],
      list_tasks: () => [task("t", tags)],
      rename_tag: () => {
        tags = ["New idea"];
        return { documents: 1, tasks: 1 };
      },
    }).install();
    renderAt("/tags", <TagsScreen />);
    fireEvent.click(await screen.findByRole("button", { name: /idea1 doc, 1 task/ }));
    fireEvent.click(screen.getByRole("button", { name: "Rename" }));
    fireEvent.change(screen.getByLabelText("New tag name"), { target: { value: " #New  idea " } });
    fireEvent.keyDown(screen.getByLabelText("New tag name"), { key: "Enter" });
    await waitFor(() =>
      expect(screen.getByRole("status").textContent).toBe("Renamed #idea to ##New  idea in 2 items."),
    );
    expect(bridge.calls.find((call) => call.name === "rename_tag")?.args).toEqual({ from: "idea", to: "#New  idea" });
    expect(bridge.names().filter((name) => name === "list_documents")).toHaveLength(2);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("#New  idea");
    expect(screen.queryByLabelText("New tag name")).toBeNull();
    expect(screen.getByText("0 documents, 0 tasks")).toBeTruthy();
  });

  it("a refused rename shows the message and keeps the editor open", async () => {
    fakeBridge({
      list_documents: [note("1", { tags: ["plan"] })],
      list_tasks: [],
      rename_tag: () => {
        throw "Failed to rename the tag: disk full";
      },
    }).install();
    renderAt("/tags", <TagsScreen />);
    fireEvent.click(await screen.findByRole("button", { name: /plan/ }));
    fireEvent.click(screen.getByRole("button", { name: "Rename" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete tag" }));
    expect(await screen.findByText("Failed to rename the tag: disk full")).toBeTruthy();
    expect(screen.getByLabelText("New tag name")).toBeTruthy();
  });
});

describe("TrashScreen purge", () => {
  const trashed = [note("1", { title: "Old", deleted_at: "2020-01-01T00:00:00Z" })];

  it.each([
    ["2.7", 2, 1, "Deleted 1 note that had been in the trash for 2+ days."],
    ["5000", 5000, 0, "No note has been in the trash for 5000+ days."],
  ])("a window of %s purges %i days", async (field, days, answer, message) => {
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(true);
    const bridge = fakeBridge({
      list_trashed_documents: trashed,
      purge_old_trash: answer,
      list_documents: [],
    }).install();
    renderAt("/trash", <TrashScreen />);
    fireEvent.change(await screen.findByLabelText("Trash retention in days"), { target: { value: field } });
    fireEvent.click(screen.getByRole("button", { name: "Purge older" }));
    expect(await screen.findByText(message)).toBeTruthy();
    expect(confirm).toHaveBeenCalledWith(`Permanently delete every note that has been in the trash for ${days}+ days?`);
    expect(bridge.calls.find((call) => call.name === "purge_old_trash")?.args).toEqual({ days });
    await waitFor(() => expect(bridge.names().filter((name) => name === "list_trashed_documents")).toHaveLength(2));
  });

  it("a window under a day asks nothing and sends nothing; a refusal is shown", async () => {
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(true);
    const bridge = fakeBridge({
      list_trashed_documents: trashed,
      purge_old_trash: () => {
        throw "Failed to purge the trash: locked";
      },
    }).install();
    renderAt("/trash", <TrashScreen />);
    fireEvent.change(await screen.findByLabelText("Trash retention in days"), { target: { value: "0.5" } });
    fireEvent.click(screen.getByRole("button", { name: "Purge older" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Choose a window of at least one day.");
    expect(confirm).not.toHaveBeenCalled();
    expect(bridge.names()).not.toContain("purge_old_trash");
    fireEvent.change(screen.getByLabelText("Trash retention in days"), { target: { value: "30" } });
    fireEvent.click(screen.getByRole("button", { name: "Purge older" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Failed to purge the trash: locked"));
  });
});

describe("VaultHealthScreen", () => {
  const report: VaultHealthReport = {
    ...emptyHealthReport,
    stats: { ...emptyHealthReport.stats, notes: 3, words: 12345, broken_links: 1, duplicates: 1 },
    broken: [{ source_id: "s", source_title: "Hub", target: "Plan", occurrences: 3 }],
    duplicates: [
      {
        title: "Ideas",
        notes: ["a", "b", "c"].map((id) => ({ id, title: "Ideas", aliases: [], updated_at: "2025-01-01T00:00:00Z" })),
      },
    ],
  };

  it("a failed first load shows the failure and never the tidy panel", async () => {
    fakeBridge({
      get_vault_health: () => {
        throw "Failed to inspect the vault: disk I/O error";
      },
    }).install();
    renderAt("/vault-health", <VaultHealthScreen />);
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to inspect the vault: disk I/O error");
    await waitFor(() => expect(screen.getByRole("button", { name: "Refresh" })).toHaveProperty("disabled", false));
    expect(screen.queryByText("The vault is tidy")).toBeNull();
    expect(screen.queryByText("Every note is connected.")).toBeNull();
  });

  it("an empty answered report is tidy; a failed refresh of it no longer claims so", async () => {
    let fail = false;
    fakeBridge({
      get_vault_health: () => {
        if (fail) throw "Failed to inspect the vault: gone";
        return emptyHealthReport;
      },
    }).install();
    renderAt("/vault-health", <VaultHealthScreen />);
    expect(await screen.findByText("The vault is tidy")).toBeTruthy();
    fail = true;
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Failed to inspect the vault: gone");
    expect(screen.queryByText("The vault is tidy")).toBeNull();
  });

  it("lists the report and merges a group of three into its first note in order", async () => {
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(true);
    const bridge = fakeBridge({
      get_vault_health: report,
      merge_documents: () => note("a"),
      list_documents: [],
    }).install();
    renderAt("/vault-health", <VaultHealthScreen />);
    const broken = within(await screen.findByRole("region", { name: "Broken links" }));
    expect(broken.getByText("[[Plan]]")).toBeTruthy();
    expect(broken.getByText("in Hub · 3×")).toBeTruthy();
    expect(screen.getByText("12,345")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Merge into first" }));
    expect(await screen.findByText("Merged 2 notes into “Ideas”.")).toBeTruthy();
    expect(confirm).toHaveBeenCalledWith(
      "Merge 2 notes into the first one? The others move to the trash, so this can be undone from there.",
    );
    expect(bridge.calls.filter((call) => call.name === "merge_documents").map((call) => call.args)).toEqual([
      { sourceId: "b", targetId: "a" },
      { sourceId: "c", targetId: "a" },
    ]);
  });
});
