// The table of one table block: column names and cells as inputs, saved 400
// ms after the last change with set_table_data, with spreadsheet-like keys and
// pasting of a copied grid.
import { useEffect, useLayoutEffect, useRef, useState, type ClipboardEvent, type KeyboardEvent } from "react";
import { Plus, Rows3, Table2, Trash2, X } from "lucide-react";
import { cn } from "../shell/cn";
import { errorText } from "../shell/errorText";
import { blockClient } from "../shell/clients/blockClient";
import type { Block, TableData } from "../shell/records";
import { PendingSaves } from "./pendingSaves";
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
  tableFromProps,
  toggleTableHeader,
} from "./tableOps";
import { IconButton } from "../shell/IconButton";

type SaveStatus = "idle" | "saving" | "saved" | "error";
type FocusTarget = { kind: "cell" | "name"; row: number; column: number; seq: number };

// The key an input is kept under; a column name stands in row -1.
const inputKey = (kind: FocusTarget["kind"], row: number, column: number) => `${kind}:${row}:${column}`;

// The text is selected with the focus, at once: a selection made a frame later
// would swallow a key typed in between.
const blockCalls = blockClient();

function moveFocusTo(input: HTMLInputElement): void {
  input.focus();
  input.select();
}

/** Sends a write for the table's block, in turn with the block's other writes, with its stored id. */
export type BlockWrite = <T>(send: (stored: string) => Promise<T>) => Promise<T | undefined>;

export function TableBlockEditor({ block, write }: { block: Pick<Block, "id" | "props">; write?: BlockWrite }) {
  const [table, setTable] = useState<TableData>(() => tableFromProps(block.props));
  const [status, setStatus] = useState<SaveStatus>("idle");
  const [error, setError] = useState("");
  const [focus, setFocus] = useState<FocusTarget | null>(null);
  const edits = useRef(0);
  const tableRef = useRef(table);
  tableRef.current = table;
  const inputs = useRef(new Map<string, HTMLInputElement>());
  const blockId = block.id;
  const writeRef = useRef<BlockWrite>((send) => send(blockId));
  if (write) writeRef.current = write;

  const saves = useRef<PendingSaves<TableData> | null>(null);
  if (saves.current === null) {
    saves.current = new PendingSaves<TableData>((_key, pending) => {
      const scheduled = edits.current;
      setStatus("saving");
      return writeRef
        .current((stored) => blockCalls.setTable(stored, pending))
        .then((stored) => {
          if (!stored) {
            setStatus("idle");
            return;
          }
          if (edits.current !== scheduled) return;
          setTable(tableFromProps(stored.props));
          setStatus("saved");
          setError("");
        })
        .catch((failure: unknown) => {
          setStatus("error");
          setError(errorText(failure));
        });
    });
  }

  // Read the table whenever the block or its props change; ask the back-end when the props hold none.
  // The answer is dropped when the block changed meanwhile, and also when the table was edited
  // meanwhile: it would show the table without the keys already typed.
  useEffect(() => {
    setTable(tableFromProps(block.props));
    if (block.props && "table" in block.props) return;
    let current = true;
    const asked = edits.current;
    blockCalls.getTable(blockId)
      .then((answer) => {
        if (current && edits.current === asked) setTable(tableFromProps({ table: answer as unknown as Block["props"] }));
      })
      .catch(() => {});
    return () => {
      current = false;
    };
  }, [blockId, block.props]);

  // A pending table is sent at once when the editor closes.
  useEffect(() => {
    const pending = saves.current;
    return () => pending?.flushAll();
  }, []);

  // A cell that did not exist yet (a row just added) takes the focus once it is shown.
  useLayoutEffect(() => {
    if (!focus) return;
    const input = inputs.current.get(inputKey(focus.kind, focus.row, focus.column));
    if (input) moveFocusTo(input);
  }, [focus]);

  const change = (next: TableData) => {
    edits.current += 1;
    tableRef.current = next;
    setTable(next);
    saves.current?.schedule(blockId, next);
  };

  // The focus moves at once, so the next key lands in the new cell.
  const focusInput = (kind: FocusTarget["kind"], row: number, column: number) => {
    const input = inputs.current.get(inputKey(kind, row, column));
    if (input) moveFocusTo(input);
    else setFocus((old) => ({ kind, row, column, seq: (old?.seq ?? 0) + 1 }));
  };
  const focusCell = (row: number, column: number) => focusInput("cell", row, column);
  const focusName = (column: number) => focusInput("name", -1, column);

  const rowCount = table.rows.length;
  const columnCount = table.columns.length;

  const appendRowAndFocus = (column: number) => {
    const grown = addTableRow(tableRef.current);
    if (grown.rows.length === tableRef.current.rows.length) return;
    change(grown);
    focusCell(grown.rows.length - 1, column);
  };

  const onCellKey = (event: KeyboardEvent<HTMLInputElement>, row: number, column: number) => {
    const input = event.currentTarget;
    const lastRow = rowCount - 1;
    const lastColumn = columnCount - 1;
    switch (event.key) {
      case "Tab":
        event.preventDefault();
        if (event.shiftKey) {
          if (column > 0) focusCell(row, column - 1);
          else if (row > 0) focusCell(row - 1, lastColumn);
          else focusCell(0, 0);
        } else if (column < lastColumn) focusCell(row, column + 1);
        else if (row < lastRow) focusCell(row + 1, 0);
        else appendRowAndFocus(0);
        break;
      case "Enter":
        event.preventDefault();
        if (row < lastRow) focusCell(row + 1, column);
        else appendRowAndFocus(column);
        break;
      case "ArrowDown":
        event.preventDefault();
        if (row < lastRow) focusCell(row + 1, column);
        break;
      case "ArrowUp":
        event.preventDefault();
        if (row > 0) focusCell(row - 1, column);
        break;
      case "ArrowRight": {
        const atEnd = input.selectionStart === input.value.length && input.selectionEnd === input.value.length;
        if (atEnd && column < lastColumn) {
          event.preventDefault();
          focusCell(row, column + 1);
        }
        break;
      }
      case "ArrowLeft": {
        const atStart = input.selectionStart === 0 && input.selectionEnd === 0;
        if (atStart && column > 0) {
          event.preventDefault();
          focusCell(row, column - 1);
        }
        break;
      }
      case "Escape":
        input.blur();
        break;
    }
  };

  const onNameKey = (event: KeyboardEvent<HTMLInputElement>, column: number) => {
    if (event.key === "Tab") {
      event.preventDefault();
      if (event.shiftKey) {
        if (column > 0) focusName(column - 1);
      } else if (column < columnCount - 1) focusName(column + 1);
      else focusCell(0, 0);
    } else if (event.key === "Enter") {
      event.preventDefault();
      focusCell(0, column);
    }
  };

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

  const keep = (kind: FocusTarget["kind"], row: number, column: number) => (input: HTMLInputElement | null) => {
    const key = inputKey(kind, row, column);
    if (input) inputs.current.set(key, input);
    else inputs.current.delete(key);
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
    <div className="overflow-hidden rounded-lg border border-white/10 bg-white/[0.02]" data-table-block={blockId}>
      <div className="flex items-center gap-2 border-b border-white/10 px-3 py-2 text-sm">
        <Table2 className="h-4 w-4 text-electric-blue" aria-hidden />
        <span className="font-medium">Table</span>
        <span className="text-xs text-muted-foreground">{`${rowCount} × ${columnCount}`}</span>
        <div className="ml-auto flex items-center gap-1">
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
            onClick={() => change(addTableColumn(tableRef.current))}
            className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
          >
            <Plus className="h-3.5 w-3.5" aria-hidden />
            Add a column
          </button>
          <button
            type="button"
            onClick={() => change(addTableRow(tableRef.current))}
            className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
          >
            <Rows3 className="h-3.5 w-3.5" aria-hidden />
            Add a row
          </button>
        </div>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full border-collapse text-sm">
          <thead>
            <tr>
              {table.columns.map((name, column) => (
                <th key={column} className={cn("group/col relative min-w-[8rem] border-b border-r border-white/10 p-0", table.header && "bg-electric-blue/10")}>
                  <input
                    ref={keep("name", -1, column)}
                    value={name}
                    aria-label={`Column ${column + 1} name`}
                    onChange={(event) => change(renameTableColumn(tableRef.current, column, event.target.value))}
                    onKeyDown={(event) => onNameKey(event, column)}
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
                      value={cell}
                      aria-label={`Row ${row + 1}, ${table.columns[column] ?? ""}`}
                      onChange={(event) => change(setTableCell(tableRef.current, row, column, event.target.value))}
                      onKeyDown={(event) => onCellKey(event, row, column)}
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
      <p role="status" className={cn("px-3 py-1.5 text-xs", status === "error" ? "text-destructive" : "text-muted-foreground")}>
        {statusText}
      </p>
    </div>
  );
}
