import { describe, expect, it } from "vitest";
import type { TableData } from "../../backend/records";
import {
  addTableColumn,
  addTableRow,
  cleanTableText,
  defaultTable,
  normalizeTable,
  parsePastedGrid,
  pasteGridIntoTable,
  pastesNames,
  propsWithDefaultTable,
  removeTableColumn,
  removeTableRow,
  renameTableColumn,
  setTableCell,
  tableFromProps,
  toggleTableHeader,
} from "./tableOps";

const table = (columns: string[], rows: string[][], header = true): TableData => ({ columns, rows, header });
const sized = (columnCount: number, rowCount: number): TableData =>
  table(
    Array.from({ length: columnCount }, (_, c) => `Column ${c + 1}`),
    Array.from({ length: rowCount }, () => Array<string>(columnCount).fill("")),
  );

describe("cleaning and normalising", () => {
  it.each([
    ["  a  ", "a"],
    ["a\r\n\r\nb\nc", "a b c"],
    ["x".repeat(600), "x".repeat(500)],
    // Characters are counted by code point: a pair at the cut stays whole.
    ["😀".repeat(501), "😀".repeat(500)],
    ["a".repeat(499) + "😀b", "a".repeat(499) + "😀"],
  ])("cleanTableText(%j)", (input, expected) => {
    expect(cleanTableText(input)).toBe(expected);
  });

  it("normalizeTable shapes names, rows and cells", () => {
    const many = Array.from({ length: 14 }, (_, c) => `C${c}`);
    expect(normalizeTable(table(many, [])).columns).toHaveLength(12);
    expect(normalizeTable(table([], [])).columns).toEqual(["Column 1"]);
    expect(normalizeTable(table(["a", "  ", "\n"], [["1"], ["1", "2", "3", "4"]]))).toEqual(
      table(
        ["a", "Column 2", "Column 3"],
        [
          ["1", "", ""],
          ["1", "2", "3"],
        ],
      ),
    );
    expect(normalizeTable(table(["a"], [], false))).toEqual(table(["a"], [[""]], false));
    expect(normalizeTable(sized(1, 250)).rows).toHaveLength(200);
  });

  it("tableFromProps reads what it can and falls back to the default table", () => {
    expect(tableFromProps({})).toEqual(defaultTable());
    expect(tableFromProps(null)).toEqual(defaultTable());
    expect(tableFromProps({ table: "text" })).toEqual(defaultTable());
    expect(tableFromProps({ table: [["a"], [["1"]], true] })).toEqual(defaultTable());
    expect(tableFromProps({ table: { columns: ["a"] } })).toEqual(defaultTable());
    expect(
      tableFromProps({ table: { columns: ["a", 2, null], rows: [[1, true], "row", [" x "]], header: 0 } }),
    ).toEqual(
      table(
        ["a", "2", "Column 3"],
        [
          ["1", "true", ""],
          ["x", "", ""],
        ],
        true,
      ),
    );
    expect(tableFromProps({ table: { columns: ["a"], rows: [], header: false } })).toEqual(table(["a"], [[""]], false));
  });

  it("a block turned into a table starts with the default table beside its other props", () => {
    const made = propsWithDefaultTable({ completed: true });
    expect(made).toEqual({
      completed: true,
      table: { columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true },
    });
    expect(tableFromProps(made)).toEqual(defaultTable());
    expect(propsWithDefaultTable({ table: { columns: ["Kept"], rows: [["x"]], header: false } })).toBeNull();
  });
});

describe("editing", () => {
  it("a typed cell keeps its blanks and loses line breaks", () => {
    const start = defaultTable();
    const typed = setTableCell(start, 0, 1, "a b ");
    expect(typed.rows).toEqual([["", "a b "]]);
    expect(setTableCell(start, 0, 0, "a\nb").rows[0]?.[0]).toBe("a b");
    expect(setTableCell(start, 0, 0, "y".repeat(700)).rows[0]?.[0]).toHaveLength(500);
    expect(setTableCell(start, 5, 0, "x")).toBe(start);
    expect(start.rows).toEqual([["", ""]]);
  });

  it("rows and columns stop at their limits and never fall below one", () => {
    expect(addTableRow(sized(2, 200)).rows).toHaveLength(200);
    expect(addTableRow(defaultTable()).rows).toEqual([
      ["", ""],
      ["", ""],
    ]);
    expect(addTableColumn(sized(12, 1)).columns).toHaveLength(12);
    expect(addTableColumn(defaultTable())).toEqual(table(["Column 1", "Column 2", "Column 3"], [["", "", ""]]));
    expect(addTableColumn(defaultTable(), "Price").columns[2]).toBe("Price");
    expect(removeTableRow(defaultTable(), 0)).toEqual(defaultTable());
    expect(removeTableColumn(table(["a"], [["1"]]), 0)).toEqual(table(["a"], [["1"]]));
    expect(removeTableColumn(table(["a", "b"], [["1", "2"]]), 0)).toEqual(table(["b"], [["2"]]));
    expect(removeTableRow(table(["a"], [["1"], ["2"]]), 0)).toEqual(table(["a"], [["2"]]));
  });

  it("a renamed column keeps what was typed until it is normalised", () => {
    const renamed = renameTableColumn(defaultTable(), 0, "");
    expect(renamed.columns[0]).toBe("");
    expect(normalizeTable(renamed).columns[0]).toBe("Column 1");
    expect(renameTableColumn(defaultTable(), 1, " Due\ndate ").columns[1]).toBe(" Due date ");
    expect(toggleTableHeader(defaultTable()).header).toBe(false);
  });
});

describe("pasting a copied grid", () => {
  it.each([
    [
      "a\tb\nc\td\n\n",
      [
        ["a", "b"],
        ["c", "d"],
      ],
    ],
    ["a\r\nb\rc", [["a"], ["b"], ["c"]]],
    [
      " a \t b\nc",
      [
        ["a", "b"],
        ["c", ""],
      ],
    ],
    ["   \n\t", null],
    ["", null],
  ])("parsePastedGrid(%j)", (text, grid) => {
    expect(parsePastedGrid(text)).toEqual(grid);
  });

  it("a 3 × 3 grid in the first cell of a header table names the columns and fills two rows", () => {
    const grid = parsePastedGrid("Name\tAge\tCity\nAda\t36\tLondon\nAlan\t41\tWilmslow") as string[][];
    expect(pastesNames(defaultTable(), 0, 0, grid)).toBe(true);
    const pasted = pasteGridIntoTable(defaultTable(), 0, 0, grid, true);
    expect(pasted.table).toEqual(
      table(
        ["Name", "Age", "City"],
        [
          ["Ada", "36", "London"],
          ["Alan", "41", "Wilmslow"],
        ],
      ),
    );
    expect(pasted.focus).toEqual({ row: 1, column: 2 });
  });

  it("empty names in the first row keep the current names", () => {
    const pasted = pasteGridIntoTable(
      table(["Keep", "B"], [["", ""]]),
      0,
      0,
      [
        ["", "New"],
        ["1", "2"],
      ],
      true,
    );
    expect(pasted.table.columns).toEqual(["Keep", "New"]);
  });

  it("a grid five columns wide pasted into the tenth column writes the tenth to the twelfth", () => {
    const start = sized(10, 1);
    const pasted = pasteGridIntoTable(start, 0, 9, [["j", "k", "l", "m", "n"]], false);
    expect(pasted.table.columns).toHaveLength(12);
    expect(pasted.table.columns.slice(9)).toEqual(["Column 10", "Column 11", "Column 12"]);
    expect(pasted.table.rows[0]?.slice(9)).toEqual(["j", "k", "l"]);
    expect(pasted.focus).toEqual({ row: 0, column: 11 });
  });

  it("rows past the 200th are dropped and the focus stays on the last row", () => {
    const grid = Array.from({ length: 5 }, (_, r) => [`r${r}`]);
    const pasted = pasteGridIntoTable(sized(1, 198), 197, 0, grid, false);
    expect(pasted.table.rows).toHaveLength(200);
    expect(pasted.table.rows[199]).toEqual(["r2"]);
    expect(pasted.focus).toEqual({ row: 199, column: 0 });
  });

  it("a paste below the table appends rows and leaves the input alone", () => {
    const start = defaultTable();
    const pasted = pasteGridIntoTable(start, 0, 1, [["x"], ["y"]], false);
    expect(pasted.table.rows).toEqual([
      ["", "x"],
      ["", "y"],
    ]);
    expect(start.rows).toEqual([["", ""]]);
  });
});
