// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDocumentStore } from "../../stores/documentStore";
import type { DocumentVersionSummary, FootnoteReport, JsonObject } from "../../backend/records";
import { resetPage } from "../../testKit/testDom";
import { fakeBridge } from "../../testKit/testBridge";
import { AliasesPanel } from "./AliasesPanel";
import { FootnotesPanel } from "./FootnotesPanel";
import { NoteAssistantPanel } from "./NoteAssistantPanel";
import { OutlinePanel } from "./OutlinePanel";
import { PropertiesPanel } from "./PropertiesPanel";
import { block, note, settle } from "../../testKit/testNotes";
import { VersionHistoryPanel } from "./VersionHistoryPanel";

afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

describe("AliasesPanel", () => {
  it("adds a trimmed alias with Enter; blanks only close the input and save nothing", async () => {
    const ipc = fakeBridge({ update_document: null }).install();
    useDocumentStore.setState({ documents: [note("n1")] });
    render(<AliasesPanel documentId="n1" aliases={[]} />);
    expect(screen.getByText("Aliases let other notes link here by another name.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Alias" }));
    const input = screen.getByPlaceholderText("Alias, then Enter");
    fireEvent.change(input, { target: { value: "   " } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(screen.queryByPlaceholderText("Alias, then Enter")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Alias" }));
    fireEvent.change(screen.getByPlaceholderText("Alias, then Enter"), { target: { value: "  Garden plan " } });
    fireEvent.keyDown(screen.getByPlaceholderText("Alias, then Enter"), { key: "Enter" });
    await settle();
    expect(ipc.calls.map((c) => c.args)).toEqual([{ id: "n1", aliases: ["Garden plan"] }]);
    expect(screen.getByText("Garden plan")).toBeTruthy();
  });

  it("Escape closes without saving; a refused list is taken back with its message", async () => {
    const ipc = fakeBridge({
      update_document: () => {
        throw "Alias 'a|b' cannot contain [ ] | # or line breaks.";
      },
    }).install();
    render(<AliasesPanel documentId="n1" aliases={["Old"]} />);
    fireEvent.click(screen.getByRole("button", { name: "Alias" }));
    fireEvent.change(screen.getByPlaceholderText("Alias, then Enter"), { target: { value: "dropped" } });
    fireEvent.keyDown(screen.getByPlaceholderText("Alias, then Enter"), { key: "Escape" });
    await settle();
    expect(ipc.calls).toEqual([]);
    fireEvent.click(screen.getByRole("button", { name: "Alias" }));
    fireEvent.change(screen.getByPlaceholderText("Alias, then Enter"), { target: { value: "a|b" } });
    fireEvent.blur(screen.getByPlaceholderText("Alias, then Enter"));
    await settle();
    expect(screen.getByText("Alias 'a|b' cannot contain [ ] | # or line breaks.")).toBeTruthy();
    expect(screen.queryByText("a|b")).toBeNull();
    expect(screen.getByText("Old")).toBeTruthy();
  });

  it("removing the last alias shows the hint again", async () => {
    fakeBridge({ update_document: null }).install();
    render(<AliasesPanel documentId="n1" aliases={["Only"]} />);
    fireEvent.click(screen.getByRole("button", { name: "Remove alias Only" }));
    await settle();
    expect(screen.getByText("Aliases let other notes link here by another name.")).toBeTruthy();
  });
});

describe("PropertiesPanel", () => {
  function panel(properties: JsonObject, onChange = vi.fn(async () => {})) {
    render(<PropertiesPanel properties={properties} onChange={onChange} />);
    return onChange;
  }

  it("refuses a reserved name before any call and shows the message as an alert", () => {
    const onChange = panel({});
    fireEvent.click(screen.getByRole("button", { name: "Property" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Property name" }), { target: { value: "Tags" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Property value" }), { target: { value: "x" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(screen.getByRole("alert").textContent).toBe('"Tags" is reserved for the note itself.');
    expect(onChange).not.toHaveBeenCalled();
  });

  it("switching a text property to yes / no ticks the box and stores true", async () => {
    const onChange = panel({ Mood: "good" });
    fireEvent.click(screen.getByRole("button", { name: "Edit Mood" }));
    expect((screen.getByRole("textbox", { name: "Property name" }) as HTMLInputElement).disabled).toBe(true);
    fireEvent.change(screen.getByRole("combobox", { name: "Property kind" }), { target: { value: "boolean" } });
    expect((screen.getByRole("checkbox") as HTMLInputElement).checked).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await settle();
    expect(onChange).toHaveBeenCalledWith({ Mood: true });
  });

  it("a refused change keeps the editor open with the back-end's message", async () => {
    const onChange = vi.fn(async () => {
      throw "A note can have at most 100 properties.";
    });
    panel({}, onChange);
    fireEvent.click(screen.getByRole("button", { name: "Property" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Property name" }), { target: { value: "pages" } });
    fireEvent.change(screen.getByRole("combobox", { name: "Property kind" }), { target: { value: "number" } });
    fireEvent.change(screen.getByRole("spinbutton", { name: "Property value" }), { target: { value: "0" } });
    fireEvent.keyDown(screen.getByRole("spinbutton", { name: "Property value" }), { key: "Enter" });
    await settle();
    expect(onChange).toHaveBeenCalledWith({ pages: 0 });
    expect(screen.getByRole("alert").textContent).toBe("A note can have at most 100 properties.");
    expect(screen.getByRole("textbox", { name: "Property name" })).toBeTruthy();
  });

  it("shows values by kind; an address opens without a referrer", () => {
    panel({ done: true, skip: false, due: "2025-03-05", site: "https://example.com/x", pages: 12 });
    const text = document.body.textContent ?? "";
    expect(text).toContain("done yes");
    expect(text).toContain("skipno");
    expect(text).toContain("Mar 5, 2025");
    const link = screen.getByRole("link", { name: "https://example.com/x" });
    expect(link.getAttribute("rel")).toBe("noopener noreferrer");
    expect(link.getAttribute("target")).toBe("_blank");
  });
});

const version = (id: string, fields: Partial<DocumentVersionSummary> = {}): DocumentVersionSummary => ({
  id,
  document_id: "n1",
  title: "T",
  reason: "edit",
  created_at: "2026-02-03T10:05:00Z",
  block_count: 1,
  char_count: 1234,
  preview: "preview text",
  ...fields,
});

describe("VersionHistoryPanel", () => {
  it("saving twice without a change says it is already saved; block counts read 1 block and 2 blocks", async () => {
    let saves = 0;
    const versions = [version("v1", { block_count: 2, reason: "manual", preview: "" })];
    fakeBridge({
      snapshot_document: () => (saves++ === 0 ? version("v0") : null),
      list_document_versions: () => (saves > 0 ? [version("v0"), ...versions] : versions),
    }).install();
    render(<VersionHistoryPanel documentId="n1" open onClose={() => {}} />);
    expect(await screen.findByText(/2 blocks · /)).toBeTruthy();
    expect(screen.getByText("No text in this version.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save version" }));
    expect(await screen.findByRole("status")).toBeTruthy();
    expect(screen.getByRole("status").textContent).toBe("Version saved.");
    expect(await screen.findByText(/^1 block · /)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save version" }));
    await waitFor(() =>
      expect(screen.getByRole("status").textContent).toBe("This note is already saved exactly as it is."),
    );
    expect(document.querySelectorAll("[data-version]")).toHaveLength(2);
  });

  it("restore asks with the version's time and reports the outcome; cancelling changes nothing", async () => {
    const ipc = fakeBridge({
      list_document_versions: [version("v1")],
      restore_document_version: () => {
        throw "That version no longer exists.";
      },
    }).install();
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    render(<VersionHistoryPanel documentId="n1" open onClose={() => {}} />);
    fireEvent.click(await screen.findByRole("button", { name: "Restore" }));
    expect(confirm.mock.calls[0]?.[0]).toMatch(/^Restore the version from .+\? The current state is saved first\.$/);
    expect(ipc.names()).not.toContain("restore_document_version");
    fireEvent.click(screen.getByRole("button", { name: "Restore" }));
    await waitFor(() => expect(screen.getByRole("status").textContent).toBe("That version could not be restored."));
  });

  it("says there are no versions only once the list has been read, never before its answer or after a failure", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let answer: (list: DocumentVersionSummary[]) => void = () => {};
    let refuse = false;
    fakeBridge({
      list_document_versions: () => {
        if (refuse) throw "Failed to load versions: database is locked";
        return new Promise((resolve) => (answer = resolve));
      },
    }).install();
    const none = "No versions yet. Save one before a big edit, or wait for the first autosave.";
    const view = render(<VersionHistoryPanel documentId="n1" open onClose={() => {}} />);
    await settle();
    expect(screen.queryByText(none)).toBeNull();
    await act(async () => answer([]));
    expect(await screen.findByText(none)).toBeTruthy();
    refuse = true;
    view.rerender(<VersionHistoryPanel documentId="n1" open={false} onClose={() => {}} />);
    view.rerender(<VersionHistoryPanel documentId="n1" open onClose={() => {}} />);
    await settle();
    expect(screen.queryByText(none)).toBeNull();
    expect(screen.queryByLabelText("Loading versions")).toBeNull();
  });

  it("with no versions says how to get one; closed it shows nothing", async () => {
    fakeBridge({ list_document_versions: [] }).install();
    const view = render(<VersionHistoryPanel documentId="n1" open={false} onClose={() => {}} />);
    expect(view.container.textContent).toBe("");
    view.rerender(<VersionHistoryPanel documentId="n1" open onClose={() => {}} />);
    expect(
      await screen.findByText("No versions yet. Save one before a big edit, or wait for the first autosave."),
    ).toBeTruthy();
    expect(screen.getAllByRole("button", { name: "Close history" })).toHaveLength(1);
  });
});

describe("FootnotesPanel", () => {
  it("lists footnotes in order, names a missing definition, and the footer lists unused and repeated labels", async () => {
    const report: FootnoteReport = {
      notes: [
        { id: "1", number: 1, text: "First source", block_id: "b1" },
        { id: "gap", number: 2, text: "", block_id: "b2" },
      ],
      missing: ["gap"],
      unused: ["x", "y"],
      duplicates: ["1"],
    };
    fakeBridge({ get_document_footnotes: report }).install();
    render(<FootnotesPanel documentId="n1" open onClose={() => {}} />);
    expect(await screen.findByText("First source")).toBeTruthy();
    expect(screen.getByText("No definition for [^gap]")).toBeTruthy();
    expect(screen.getByText("Never referenced: [^x], [^y]")).toBeTruthy();
    expect(screen.getByText("Defined more than once (first wins): [^1]")).toBeTruthy();
  });

  it("a failed refresh does not keep showing the earlier report as if it were current", async () => {
    let fail = false;
    fakeBridge({
      get_document_footnotes: () => {
        if (fail) throw "Failed to load blocks for footnotes: database is locked";
        return { notes: [], missing: [], unused: [], duplicates: [] };
      },
    }).install();
    render(<FootnotesPanel documentId="n1" open onClose={() => {}} />);
    expect(await screen.findByText(/No footnotes yet\. Type/)).toBeTruthy();
    fail = true;
    fireEvent.click(screen.getByTitle("Re-read the note"));
    expect((await screen.findByRole("alert")).textContent).toBe(
      "Failed to load blocks for footnotes: database is locked",
    );
    expect(screen.queryByText(/No footnotes yet/)).toBeNull();
  });

  it("shows a failure as an error; an empty report explains the syntax", async () => {
    let fail = true;
    fakeBridge({
      get_document_footnotes: () => {
        if (fail) throw "Command get_document_footnotes not found";
        return { notes: [], missing: [], unused: [], duplicates: [] };
      },
    }).install();
    render(<FootnotesPanel documentId="n1" open onClose={() => {}} />);
    expect((await screen.findByRole("alert")).textContent).toBe("Command get_document_footnotes not found");
    fail = false;
    fireEvent.click(screen.getByTitle("Re-read the note"));
    expect(await screen.findByText(/No footnotes yet\. Type/)).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("OutlinePanel", () => {
  it("counts and outlines the blocks; a note without headings says how to make one", () => {
    const view = render(<OutlinePanel blocks={[block("a", "text", "- – 42 word", 0)]} goal={0} onGoal={() => {}} />);
    expect(document.querySelector("[data-stat=words]")?.textContent).toBe("2");
    expect(screen.getByText("Add a heading to build an outline.")).toBeTruthy();
    expect(screen.getByText("1 min read")).toBeTruthy();
    view.rerender(<OutlinePanel blocks={[block("h", "heading2", " Part ", 0)]} goal={0} onGoal={() => {}} />);
    const entry = screen.getByRole("button", { name: "Part" });
    expect(entry.style.paddingLeft).toBe("16px");
    view.rerender(<OutlinePanel blocks={[]} goal={0} onGoal={() => {}} />);
    expect(screen.getByText("Empty note")).toBeTruthy();
  });

  it("the reading time stands under the stats card, not in it", () => {
    render(<OutlinePanel blocks={[block("a", "text", "a few words", 0)]} goal={0} onGoal={() => {}} />);
    const reading = screen.getByText("1 min read");
    const card = screen.getByRole("heading", { name: "Stats" }).closest("section") as HTMLElement;
    expect(card.contains(reading)).toBe(false);
    expect(card.compareDocumentPosition(reading) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(
      reading.compareDocumentPosition(screen.getByRole("heading", { name: "Outline" })) &
        Node.DOCUMENT_POSITION_FOLLOWING,
    ).toBeTruthy();
  });

  it("a goal of 500 with 750 words is reached with +250 and a full bar", () => {
    const words = Array.from({ length: 750 }, () => "w").join(" ");
    render(<OutlinePanel blocks={[block("a", "text", words, 0)]} goal={500} onGoal={() => {}} />);
    expect(screen.getByText("Goal reached (+250)")).toBeTruthy();
    expect(screen.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("100");
  });

  it("a goal prompt answered with letters or a negative number changes nothing", () => {
    const onGoal = vi.fn();
    vi.spyOn(window, "prompt").mockReturnValueOnce("-5").mockReturnValueOnce("lots").mockReturnValueOnce(null);
    render(<OutlinePanel blocks={[]} goal={0} onGoal={onGoal} />);
    for (let i = 0; i < 3; i += 1) fireEvent.click(screen.getByRole("button", { name: "Goal" }));
    expect(onGoal).not.toHaveBeenCalled();
  });
});

describe("NoteAssistantPanel", () => {
  it("a summary failure shows the message; a tag the note has is checked and cannot be pressed", async () => {
    fakeBridge({
      summarize_document: () => {
        throw "No model selected. Open the agent settings and pick one.";
      },
      suggest_document_tags: ["garden", "Spring"],
    }).install();
    const onApply = vi.fn();
    render(<NoteAssistantPanel documentId="n1" tags={["garden"]} onApply={onApply} />);
    fireEvent.click(screen.getByRole("button", { name: "Summarize note" }));
    expect((await screen.findByRole("alert")).textContent).toBe(
      "No model selected. Open the agent settings and pick one.",
    );
    fireEvent.click(screen.getByRole("button", { name: "Suggest tags" }));
    const owned = await screen.findByRole("button", { name: "garden" });
    expect((owned as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(owned);
    fireEvent.click(screen.getByRole("button", { name: "Spring" }));
    expect(onApply.mock.calls).toEqual([["Spring"]]);
  });

  it("a failed tag suggestion shows its message, as a failed summary does, and no suggestions", async () => {
    let answer: () => string[] = () => ["garden"];
    fakeBridge({ suggest_document_tags: () => answer() }).install();
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<NoteAssistantPanel documentId="n1" tags={[]} onApply={() => {}} />);
    fireEvent.click(screen.getByRole("button", { name: "Suggest tags" }));
    await settle();
    expect(screen.getByText("Suggested tags")).toBeTruthy();
    answer = () => {
      throw "No model selected. Open the agent settings and pick one.";
    };
    fireEvent.click(screen.getByRole("button", { name: "Suggest tags" }));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("No model selected. Open the agent settings and pick one.");
    expect(screen.queryByText("Suggested tags")).toBeNull();
  });
});
