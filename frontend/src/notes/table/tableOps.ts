// The table of a table block and the changes the table editor makes to it.
// The limits mirror the back-end's, so what is shown is what will be stored.
// Every operation returns a new table and leaves its argument alone.
import type { JsonObject, JsonValue, TableData } from "../../backend/records";
import { cutToCodePoints } from "../../text/codePoints";

export const MAX_TABLE_COLUMNS = 12;
export const MAX_TABLE_ROWS = 200;
export const MAX_TABLE_CELL_CHARS = 500;

export const defaultTable = (): TableData => ({ columns: ["Column 1", "Column 2"], rows: [["", ""]], header: true });

const columnName = (index: number) => `Column ${index + 1}`;
const flattenBreaks = (text: string) => text.replace(/[\r\n]+/g, " ");

/** Line breaks to one blank each run, trimmed, cut to the cell limit. */
export function cleanTableText(text: string): string {
  return cutToCodePoints(flattenBreaks(text).trim(), MAX_TABLE_CELL_CHARS);
}

/** A cell or name as it is being typed: line breaks to blanks and the limit, not trimmed. */
function typedText(text: string): string {
  return cutToCodePoints(flattenBreaks(text), MAX_TABLE_CELL_CHARS);
}

export function normalizeTable(table: TableData): TableData {
  const named = table.columns.slice(0, MAX_TABLE_COLUMNS).map((name, index) => {
    const clean = cleanTableText(name);
    return clean === "" ? columnName(index) : clean;
  });
  const columns = named.length > 0 ? named : [columnName(0)];
  const fit = (row: readonly string[]) => columns.map((_, index) => cleanTableText(row[index] ?? ""));
  const rows = table.rows.slice(0, MAX_TABLE_ROWS).map(fit);
  return { columns, rows: rows.length > 0 ? rows : [fit([])], header: table.header };
}

const asText = (value: JsonValue | undefined): string => {
  if (value === undefined || value === null) return "";
  return typeof value === "string" ? value : typeof value === "object" ? JSON.stringify(value) : String(value);
};

/** The table a block's props hold, or the default table when they hold none readable. */
export function tableFromProps(props: JsonObject | null | undefined): TableData {
  const table = props?.table;
  if (!table || typeof table !== "object" || Array.isArray(table)) return defaultTable();
  const { columns, rows, header } = table;
  if (!Array.isArray(columns) || !Array.isArray(rows)) return defaultTable();
  return normalizeTable({
    columns: columns.map(asText),
    rows: rows.filter((row): row is JsonValue[] => Array.isArray(row)).map((row) => row.map(asText)),
    header: header !== false,
  });
}

/**
 * The props a block turned into a table is stored with: its props with the
 * default table added, so the new table shows its two columns; null when
 * they hold a table already.
 */
export function propsWithDefaultTable(props: JsonObject): JsonObject | null {
  if ("table" in props) return null;
  const { columns, rows, header } = defaultTable();
  return { ...props, table: { columns, rows, header } };
}

const inside = (table: TableData, row: number, column: number) =>
  row >= 0 && row < table.rows.length && column >= 0 && column < table.columns.length;

export function setTableCell(table: TableData, row: number, column: number, text: string): TableData {
  if (!inside(table, row, column)) return table;
  const rows = table.rows.map((cells, r) =>
    r === row ? cells.map((cell, c) => (c === column ? typedText(text) : cell)) : cells,
  );
  return { ...table, rows };
}

export function addTableRow(table: TableData): TableData {
  return normalizeTable({ ...table, rows: [...table.rows, table.columns.map(() => "")] });
}

export function removeTableRow(table: TableData, row: number): TableData {
  if (table.rows.length <= 1 || row < 0 || row >= table.rows.length) return table;
  return { ...table, rows: table.rows.filter((_, r) => r !== row) };
}

export function addTableColumn(table: TableData, name?: string): TableData {
  if (table.columns.length >= MAX_TABLE_COLUMNS) return table;
  const named = name !== undefined && name !== "" ? name : columnName(table.columns.length);
  return { ...table, columns: [...table.columns, named], rows: table.rows.map((cells) => [...cells, ""]) };
}

export function removeTableColumn(table: TableData, column: number): TableData {
  if (table.columns.length <= 1 || column < 0 || column >= table.columns.length) return table;
  return {
    ...table,
    columns: table.columns.filter((_, c) => c !== column),
    rows: table.rows.map((cells) => cells.filter((_, c) => c !== column)),
  };
}

export function renameTableColumn(table: TableData, column: number, name: string): TableData {
  if (column < 0 || column >= table.columns.length) return table;
  return { ...table, columns: table.columns.map((old, c) => (c === column ? typedText(name) : old)) };
}

/** A cell of the table, or a column's name (row -1). */
export interface TableSpot {
  row: number;
  column: number;
}

/**
 * The stored table with the text of one spot taken from the table shown: the
 * spot being edited keeps what was typed (a trailing blank the back-end
 * trimmed, say) until it is left.
 */
export function keepingSpot(stored: TableData, shown: TableData, spot: TableSpot): TableData {
  if (spot.row < 0) {
    const name = shown.columns[spot.column];
    return name === undefined ? stored : renameTableColumn(stored, spot.column, name);
  }
  const text = shown.rows[spot.row]?.[spot.column];
  return text === undefined ? stored : setTableCell(stored, spot.row, spot.column, text);
}

export function toggleTableHeader(table: TableData): TableData {
  return { ...table, header: !table.header };
}

/** A copied grid: lines of tab-separated cells, trimmed, padded to the widest line; none when blank. */
export function parsePastedGrid(text: string): string[][] | null {
  const unified = text.replace(/\r\n?/g, "\n");
  if (unified.trim() === "") return null;
  const lines = unified.split("\n");
  while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  if (lines.length === 0) return null;
  const grid = lines.map((line) => line.split("\t").map((cell) => cell.trim()));
  const width = Math.max(...grid.map((cells) => cells.length));
  return grid.map((cells) => [...cells, ...Array<string>(width - cells.length).fill("")]);
}

/** Whether a paste into a cell writes the grid's first row as the column names. */
export function pastesNames(table: TableData, row: number, column: number, grid: readonly string[][]): boolean {
  return row === 0 && column === 0 && table.header && grid.length >= 2;
}

export interface PasteResult {
  table: TableData;
  /** The last cell written, where the focus goes. */
  focus: { row: number; column: number };
}

export function pasteGridIntoTable(
  table: TableData,
  startRow: number,
  startColumn: number,
  grid: readonly string[][],
  firstRowAsNames: boolean,
): PasteResult {
  let columns = [...table.columns];
  let rows = table.rows.map((cells) => [...cells]);
  let data = grid;
  let fromRow = startRow;
  let fromColumn = startColumn;

  if (firstRowAsNames && grid.length > 0) {
    const names = grid[0] as string[];
    const width = Math.max(columns.length, Math.min(names.length, MAX_TABLE_COLUMNS));
    columns = Array.from({ length: width }, (_, c) => {
      const given = (names[c] ?? "").trim();
      return given !== "" ? given : (columns[c] ?? columnName(c));
    });
    rows = rows.map((cells) => [...cells, ...Array<string>(Math.max(0, width - cells.length)).fill("")]);
    data = grid.slice(1);
    fromRow = 0;
    fromColumn = 0;
  }

  data.forEach((cells, rowIndex) => {
    const row = fromRow + rowIndex;
    if (row >= MAX_TABLE_ROWS) return;
    while (rows.length <= row) rows.push(columns.map(() => ""));
    cells.forEach((cell, cellIndex) => {
      const column = fromColumn + cellIndex;
      if (column >= MAX_TABLE_COLUMNS) return;
      while (columns.length <= column) {
        columns.push(columnName(columns.length));
        rows = rows.map((r) => [...r, ""]);
      }
      (rows[row] as string[])[column] = cell;
    });
  });

  const result = normalizeTable({ columns, rows, header: table.header });
  const width = Math.max(0, ...data.map((cells) => cells.length));
  const lastRow = result.rows.length - 1;
  const lastColumn = result.columns.length - 1;
  return {
    table: result,
    focus: {
      row: Math.min(fromRow + Math.max(data.length, 1) - 1, lastRow),
      column: Math.min(fromColumn + Math.max(width, 1) - 1, lastColumn),
    },
  };
}
