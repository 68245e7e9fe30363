// @vitest-environment jsdom
import { fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDocumentStore } from "../../stores/documentStore";
import { pathNow, renderAt, resetPage } from "../../testKit/testDom";
import { note } from "../../testKit/testRecords";
import { CommandPalette } from "./CommandPalette";
import { USAGE_KEY } from "./paletteUsage";

beforeEach(() => localStorage.clear());
afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

function showPalette(onClose = vi.fn()) {
  renderAt("/dashboard", <CommandPalette open onClose={onClose} />);
  return { onClose, input: screen.getByRole("combobox", { name: "Search documents and commands" }) };
}

describe("the command palette", () => {
  it("shows the groups in their order and runs a note with Enter, recording its use", () => {
    useDocumentStore.setState({ documents: [note("n-1", { title: "Graphite notes" })] });
    const { onClose, input } = showPalette();
    expect(input).toBe(document.activeElement);
    fireEvent.change(input, { target: { value: "graph" } });
    expect(screen.getAllByRole("group").map((group) => group.getAttribute("aria-label"))).toEqual([
      "Navigation",
      "Documents",
    ]);
    // The screen ranks first (its name is the shorter prefix match); ArrowDown moves to the note.
    fireEvent.keyDown(input, { key: "ArrowDown" });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(pathNow()).toBe("/documents/n-1");
    expect(onClose).toHaveBeenCalled();
    expect(Object.keys(JSON.parse(localStorage.getItem(USAGE_KEY) ?? "{}"))).toEqual(["n-1"]);
  });

  it("ArrowDown and Enter with no results do nothing, and Random Note without notes stays open", () => {
    const { onClose, input } = showPalette();
    fireEvent.change(input, { target: { value: "qqqq" } });
    expect(screen.getByText("No results found")).toBeTruthy();
    fireEvent.keyDown(input, { key: "ArrowDown" });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.change(input, { target: { value: "random" } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(onClose).not.toHaveBeenCalled();
    expect(pathNow()).toBe("/dashboard");
  });

  it("New Folder asks for a name, makes the folder from the trimmed answer and closes; a blank answer only closes", async () => {
    const createFolder = vi.fn(async () => null);
    useDocumentStore.setState({ createFolder });
    const prompt = vi.spyOn(window, "prompt").mockReturnValueOnce("  Seeds  ").mockReturnValueOnce("   ");
    for (const expected of [["Seeds"], null]) {
      const { onClose, input } = showPalette();
      fireEvent.change(input, { target: { value: "new folder" } });
      fireEvent.keyDown(input, { key: "Enter" });
      expect(onClose).toHaveBeenCalled();
      if (expected) expect(createFolder).toHaveBeenLastCalledWith(...expected);
      resetPage();
      useDocumentStore.setState({ createFolder });
    }
    expect(prompt).toHaveBeenCalledWith("Folder name");
    expect(createFolder).toHaveBeenCalledTimes(1);
  });

  it("Escape closes and no key pressed in it reaches the window's listeners", () => {
    const heard = vi.fn();
    window.addEventListener("keydown", heard);
    const { onClose, input } = showPalette();
    fireEvent.keyDown(input, { key: "z", ctrlKey: true });
    fireEvent.keyDown(input, { key: "Escape" });
    window.removeEventListener("keydown", heard);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(heard).not.toHaveBeenCalled();
  });
});
