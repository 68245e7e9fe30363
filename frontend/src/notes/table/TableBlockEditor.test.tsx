// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { JsonObject, TableData } from "../../backend/records";
import { resetPage } from "../../testKit/testDom";
import { fakeBridge } from "../../testKit/testBridge";
import { normalizeTable } from "./tableOps";
import { TableBlockEditor } from "./TableBlockEditor";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
});
afterEach(() => {
  resetPage();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** A back-end that stores the table as it would: normalised, in the props. */
function tableBackEnd(extra: Record<string, unknown> = {}) {
  const stored: TableData[] = [];
  const ipc = fakeBridge({
    get_table_data: { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true },
    set_table_data: ({ blockId, table }: Record<string, unknown>) => {
      const shaped = normalizeTable(table as TableData);
      stored.push(shaped);
      return {
        id: blockId,
        document_id: "n1",
        block_type: "table",
        content: "",
        position: 0,
        parent_id: null,
        props: { table: shaped },
      };
    },
    ...extra,
  }).install();
  return { ipc, stored };
}

const cell = (row: number, column: string) =>
  screen.getByRole("textbox", { name: `Row ${row}, ${column}` }) as HTMLInputElement;
const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

function editor(props: JsonObject) {
  return render(<TableBlockEditor block={{ id: "t1", props }} />);
}

describe("TableBlockEditor", () => {
  it("a new table shows two columns and one empty row, read from the back-end when the props hold none", async () => {
    const { ipc } = tableBackEnd();
    editor({});
    await wait(0);
    expect(ipc.calls).toEqual([{ name: "get_table_data", args: { blockId: "t1" } }]);
    expect(screen.getByText("1 × 2")).toBeTruthy();
    expect(cell(1, "Column 1").value).toBe("");
    expect(screen.getByText("Tab, Enter and arrows move; paste a copied grid")).toBeTruthy();
  });

  it("an answer that comes after the first edit does not take the typed keys away", async () => {
    let answer: ((value: unknown) => void) | null = null;
    tableBackEnd({ get_table_data: () => new Promise((done) => (answer = done)) });
    editor({});
    await wait(0);
    fireEvent.change(cell(1, "Column 1"), { target: { value: "typed" } });
    await act(async () => answer?.({ columns: ["Column 1"], rows: [[""]], header: true }));
    expect(cell(1, "Column 1").value).toBe("typed");
    expect(screen.getByText("1 × 2")).toBeTruthy();
  });

  it("a blank at the end stays while typing and is trimmed once stored", async () => {
    const { stored } = tableBackEnd();
    editor({ table: { columns: ["A"], rows: [[""]], header: true } });
    fireEvent.change(cell(1, "A"), { target: { value: "x y " } });
    expect(cell(1, "A").value).toBe("x y ");
    await wait(399);
    expect(stored).toEqual([]);
    await wait(1);
    expect(stored).toEqual([{ columns: ["A"], rows: [["x y "]], header: true }].map(normalizeTable));
    expect(cell(1, "A").value).toBe("x y");
    expect(screen.getByText("Saved")).toBeTruthy();
  });

  it.each([
    ["a cell", () => cell(1, "A"), (t: TableData) => t.rows[0]?.[0]],
    [
      "a column name",
      () => screen.getByRole("textbox", { name: "Column 1 name" }) as HTMLInputElement,
      (t: TableData) => t.columns[0],
    ],
  ])(
    "%s being edited keeps its typed blank when the trimmed form is stored, and shows that form once left",
    async (_, input, text) => {
      const { stored } = tableBackEnd();
      editor({ table: { columns: ["A"], rows: [[""]], header: true } });
      act(() => input().focus());
      fireEvent.change(input(), { target: { value: "New " } });
      await wait(400);
      expect(stored.map(text)).toEqual(["New"]);
      expect(input().value).toBe("New ");
      fireEvent.change(input(), { target: { value: "New York " } });
      await wait(400);
      expect(stored.map(text)).toEqual(["New", "New York"]);
      expect(input().value).toBe("New York ");
      act(() => input().blur());
      expect(input().value).toBe("New York");
    },
  );

  it("an answer that comes after another change is not shown over it", async () => {
    let release: (() => void) | null = null;
    const { ipc } = tableBackEnd({
      set_table_data: ({ table }: Record<string, unknown>) =>
        new Promise((done) => {
          release = () => done({ id: "t1", props: { table: normalizeTable(table as TableData) } });
        }),
    });
    editor({ table: { columns: ["A"], rows: [[""]], header: true } });
    fireEvent.change(cell(1, "A"), { target: { value: "first " } });
    await wait(400);
    expect(screen.getByText("Saving…")).toBeTruthy();
    fireEvent.change(cell(1, "A"), { target: { value: "second " } });
    await act(async () => release?.());
    expect(cell(1, "A").value).toBe("second ");
    expect(ipc.names()).toEqual(["set_table_data"]);
  });

  it("a refusal shows its message and keeps the edits", async () => {
    tableBackEnd({
      set_table_data: () => {
        throw "That table no longer exists.";
      },
    });
    editor({ table: { columns: ["A"], rows: [[""]], header: true } });
    fireEvent.change(cell(1, "A"), { target: { value: "kept" } });
    await wait(400);
    expect(screen.getByRole("status").textContent).toBe("That table no longer exists.");
    expect(cell(1, "A").value).toBe("kept");
  });

  it("leaving 100 ms after a change still stores it", async () => {
    const { stored } = tableBackEnd();
    const view = editor({ table: { columns: ["A"], rows: [[""]], header: true } });
    fireEvent.change(cell(1, "A"), { target: { value: "late" } });
    await wait(100);
    view.unmount();
    await wait(0);
    expect(stored.map((t) => t.rows)).toEqual([[["late"]]]);
  });

  it("Tab in the last cell and Enter on the last row add a row, not past 200", async () => {
    tableBackEnd();
    const view = editor({ table: { columns: ["A", "B"], rows: [["", ""]], header: true } });
    fireEvent.keyDown(cell(1, "B"), { key: "Tab" });
    expect(screen.getByText("2 × 2")).toBeTruthy();
    expect(document.activeElement).toBe(cell(2, "A"));
    fireEvent.keyDown(cell(2, "A"), { key: "Enter" });
    expect(screen.getByText("3 × 2")).toBeTruthy();
    expect(document.activeElement).toBe(cell(3, "A"));
    fireEvent.keyDown(cell(3, "A"), { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(cell(2, "B"));
    view.unmount();

    const full = Array.from({ length: 200 }, () => ["", ""]);
    editor({ table: { columns: ["A", "B"], rows: full, header: true } });
    fireEvent.keyDown(cell(200, "B"), { key: "Tab" });
    fireEvent.keyDown(cell(200, "A"), { key: "Enter" });
    expect(screen.getByText("200 × 2")).toBeTruthy();
  });

  it("arrows move at the edges of a cell's text only", () => {
    tableBackEnd();
    editor({
      table: {
        columns: ["A", "B"],
        rows: [
          ["ab", ""],
          ["", ""],
        ],
        header: true,
      },
    });
    const first = cell(1, "A");
    first.focus();
    first.setSelectionRange(1, 1);
    fireEvent.keyDown(first, { key: "ArrowRight" });
    expect(document.activeElement).toBe(first);
    first.setSelectionRange(2, 2);
    fireEvent.keyDown(first, { key: "ArrowRight" });
    expect(document.activeElement).toBe(cell(1, "B"));
    fireEvent.keyDown(cell(1, "B"), { key: "ArrowDown" });
    expect(document.activeElement).toBe(cell(2, "B"));
    fireEvent.keyDown(cell(2, "B"), { key: "ArrowDown" });
    expect(screen.getByText("2 × 2")).toBeTruthy();
  });

  it("a 3 × 3 grid pasted into the first cell of a header table names the columns", async () => {
    const { stored } = tableBackEnd();
    editor({ table: { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true } });
    fireEvent.paste(cell(1, "Column 1"), {
      clipboardData: { getData: () => "Name\tAge\tCity\nAda\t36\tLondon\nAlan\t41\tWilmslow\n" },
    });
    expect(screen.getByText("2 × 3")).toBeTruthy();
    expect(cell(2, "City").value).toBe("Wilmslow");
    await wait(400);
    expect(stored[0]?.columns).toEqual(["Name", "Age", "City"]);
  });

  it("text without a tab or line break pastes as text into the cell", () => {
    const { ipc } = tableBackEnd();
    editor({ table: { columns: ["A"], rows: [[""]], header: true } });
    const event = fireEvent.paste(cell(1, "A"), { clipboardData: { getData: () => "plain words" } });
    expect(event).toBe(true);
    expect(ipc.calls).toEqual([]);
  });

  it("the header switch, adding and removing columns and rows", async () => {
    const { stored } = tableBackEnd();
    editor({ table: { columns: ["A"], rows: [["1"]], header: true } });
    fireEvent.click(screen.getByTitle("Use the first row as a header"));
    fireEvent.click(screen.getByRole("button", { name: "Add a column" }));
    fireEvent.click(screen.getByRole("button", { name: "Add a row" }));
    expect(screen.getByText("2 × 2")).toBeTruthy();
    fireEvent.click(screen.getAllByRole("button", { name: "Remove this row" })[1] as HTMLElement);
    fireEvent.click(screen.getAllByRole("button", { name: "Remove this column" })[0] as HTMLElement);
    fireEvent.click(screen.getByRole("button", { name: "Remove this column" }));
    expect(screen.getByText("1 × 1")).toBeTruthy();
    await wait(400);
    expect(stored).toEqual([{ columns: ["Column 2"], rows: [[""]], header: false }]);
  });
});
