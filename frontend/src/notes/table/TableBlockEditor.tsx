// The table of one table block: column names and cells as inputs, saved 400
// ms after the last change with set_table_data (useTableData.ts), with
// spreadsheet-like keys (tableKeys.ts) and pasting of a copied grid.
import type { ClipboardEvent } from "react";
import { Plus, Rows3, Table2, Trash2, X } from "lucide-react";
import { cn } from "../../text/cn";
import type { Block } from "../../backend/records";
import {
  addTableColumn,
  addTableRow,
  parsePastedGrid,
  pasteGridIntoTable,
  pastesNames,
  removeTableColumn,
  removeTableRow,
  renameTableColumn,
  setTableCell,
  toggleTableHeader,
} from "./tableOps";
import { IconButton } from "../../ui/IconButton";
import { BLOCK_FIELD_ATTRIBUTE } from "../editor/blockRows";
import { onCellKey, onNameKey, type TableMoves } from "./tableKeys";
import { useTableData, type BlockWrite, type TableDataState } from "./useTableData";
import { useTableFocus } from "./useTableFocus";

export type { BlockWrite } from "./useTableData";

export function TableBlockEditor({ block, write }: { block: Pick<Block, "id" | "props">; write?: BlockWrite }) {
  const data = useTableData(block, write);
  const { table, tableRef, status, error, change } = data;
  const { focusCell, focusName, keep } = useTableFocus();
  const blockId = block.id;

  const rowCount = table.rows.length;
  const columnCount = table.columns.length;

  const appendRowAndFocus = (column: number) => {
    const grown = addTableRow(tableRef.current);
    if (grown.rows.length === tableRef.current.rows.length) return;
    change(grown);
    focusCell(grown.rows.length - 1, column);
  };

  const moves: TableMoves = { rowCount, columnCount, focusCell, focusName, appendRowAndFocus };

  const onCellPaste = (event: ClipboardEvent<HTMLInputElement>, row: number, column: number) => {
    const text = event.clipboardData.getData("text/plain");
    if (!/[\t\r\n]/.test(text)) return;
    const grid = parsePastedGrid(text);
    if (!grid) return;
    event.preventDefault();
    const current = tableRef.current;
    const pasted = pasteGridIntoTable(current, row, column, grid, pastesNames(current, row, column, grid));
    change(pasted.table);
    focusCell(pasted.focus.row, pasted.focus.column);
  };

  const statusText =
    status === "saving"
      ? "Saving…"
      : status === "saved"
        ? "Saved"
        : status === "error"
          ? error || "Could not save the table."
          : "Tab, Enter and arrows move; paste a copied grid";

  return (
    <div
      className="table-block overflow-hidden rounded-lg border border-white/10 bg-white/[0.02]"
      data-table-block={blockId}
    >
      <TableToolbar data={data} />
      <div className="overflow-x-auto">
        <table className="w-full border-collapse text-sm">
          <thead>
            <tr>
              {table.columns.map((name, column) => (
                <th
                  key={column}
                  className={cn(
                    "group/col relative min-w-[8rem] border-b border-r border-white/10 p-0",
                    table.header && "bg-electric-blue/10",
                  )}
                >
                  <input
                    ref={keep("name", -1, column)}
                    value={name}
                    aria-label={`Column ${column + 1} name`}
                    dir="auto"
                    onChange={(event) => change(renameTableColumn(tableRef.current, column, event.target.value))}
                    onFocus={() => data.editing({ row: -1, column })}
                    onBlur={() => data.editing(null)}
                    onKeyDown={(event) => onNameKey(event, column, moves)}
                    className="w-full bg-transparent px-2 py-1.5 pr-7 font-semibold outline-none focus:bg-electric-blue/10"
                  />
                  <IconButton
                    label="Remove this column"
                    onClick={() => change(removeTableColumn(tableRef.current, column))}
                    className="absolute right-1 top-1/2 -translate-y-1/2 rounded p-0.5 text-muted-foreground opacity-0 hover:text-destructive group-hover/col:opacity-100"
                  >
                    <X className="h-3.5 w-3.5" aria-hidden />
                  </IconButton>
                </th>
              ))}
              <th className="w-8 border-b border-white/10" />
            </tr>
          </thead>
          <tbody>
            {table.rows.map((cells, row) => (
              <tr key={row} className="group/row">
                {cells.map((cell, column) => (
                  <td key={column} className="min-w-[8rem] border-b border-r border-white/10 p-0">
                    <input
                      ref={keep("cell", row, column)}
                      {...(row === 0 && column === 0 ? { [BLOCK_FIELD_ATTRIBUTE]: "" } : {})}
                      value={cell}
                      aria-label={`Row ${row + 1}, ${table.columns[column] ?? ""}`}
                      dir="auto"
                      onChange={(event) => change(setTableCell(tableRef.current, row, column, event.target.value))}
                      onFocus={() => data.editing({ row, column })}
                      onBlur={() => data.editing(null)}
                      onKeyDown={(event) => onCellKey(event, row, column, moves)}
                      onPaste={(event) => onCellPaste(event, row, column)}
                      className="w-full bg-transparent px-2 py-1.5 outline-none focus:bg-electric-blue/10"
                    />
                  </td>
                ))}
                <td className="w-8 border-b border-white/10 text-center">
                  <IconButton
                    label="Remove this row"
                    onClick={() => change(removeTableRow(tableRef.current, row))}
                    className="rounded p-0.5 text-muted-foreground opacity-0 hover:text-destructive group-hover/row:opacity-100"
                  >
                    <Trash2 className="h-3.5 w-3.5" aria-hidden />
                  </IconButton>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p
        role="status"
        className={cn("px-3 py-1.5 text-xs", status === "error" ? "text-destructive" : "text-muted-foreground")}
      >
        {statusText}
      </p>
    </div>
  );
}

/** The table's title, its size and its buttons: the header row, a column and a row more. */
function TableToolbar({ data: { table, tableRef, change } }: { data: TableDataState }) {
  return (
    // One line at any width: in a narrow column the add buttons show their icons alone (table-bar-label).
    <div className="flex items-center gap-2 whitespace-nowrap border-b border-white/10 px-3 py-2 text-sm">
      <Table2 className="h-4 w-4 shrink-0 text-electric-blue" aria-hidden />
      <span className="font-medium">Table</span>
      <span className="text-xs text-muted-foreground">{`${table.rows.length} × ${table.columns.length}`}</span>
      <div className="ml-auto flex shrink-0 items-center gap-1">
        <button
          type="button"
          title="Use the first row as a header"
          aria-pressed={table.header}
          onClick={() => change(toggleTableHeader(tableRef.current))}
          className={cn(
            "rounded-md px-2 py-1 text-xs transition",
            table.header ? "bg-electric-blue/20 text-electric-blue" : "text-muted-foreground hover:bg-white/10",
          )}
        >
          Header
        </button>
        <button
          type="button"
          aria-label="Add a column"
          title="Add a column"
          onClick={() => change(addTableColumn(tableRef.current))}
          className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
        >
          <Plus className="h-3.5 w-3.5" aria-hidden />
          <span className="table-bar-label">Add a column</span>
        </button>
        <button
          type="button"
          aria-label="Add a row"
          title="Add a row"
          onClick={() => change(addTableRow(tableRef.current))}
          className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
        >
          <Rows3 className="h-3.5 w-3.5" aria-hidden />
          <span className="table-bar-label">Add a row</span>
        </button>
      </div>
    </div>
  );
}
