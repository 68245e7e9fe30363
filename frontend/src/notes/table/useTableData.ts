// A table block's table: shown at once as it is edited, saved 400 ms after
// the last change with set_table_data (in turn with the block's other
// writes), and read again whenever the block's props change. The stored form
// (trimmed by the back-end) is shown once it is answered, except in the cell
// being edited: that keeps what was typed, a blank at its end included, and
// shows the stored form once it is left.
import { useEffect, useRef, useState, type MutableRefObject } from "react";
import { errorText } from "../../backend/errorText";
import { blockClient } from "../../backend/clients/blockClient";
import type { Block, TableData } from "../../backend/records";
import { PendingSaves } from "../pendingSaves";
import { keepingSpot, tableFromProps, type TableSpot } from "./tableOps";

const blockCalls = blockClient();

export type SaveStatus = "idle" | "saving" | "saved" | "error";

/** Sends a write for the table's block, in turn with the block's other writes, with its stored id. */
export type BlockWrite = <T>(send: (stored: string) => Promise<T>) => Promise<T | undefined>;

export interface TableDataState {
  table: TableData;
  /** The latest table, also before the render that shows it. */
  tableRef: MutableRefObject<TableData>;
  status: SaveStatus;
  error: string;
  /** The table edited: shown at once, saved after the quiet time. */
  change(next: TableData): void;
  /** A cell or column name took the focus (its spot) or lost it (null). */
  editing(spot: TableSpot | null): void;
}

export function useTableData(block: Pick<Block, "id" | "props">, write: BlockWrite | undefined): TableDataState {
  const [table, setTable] = useState<TableData>(() => tableFromProps(block.props));
  const [status, setStatus] = useState<SaveStatus>("idle");
  const [error, setError] = useState("");
  const edits = useRef(0);
  const tableRef = useRef(table);
  tableRef.current = table;
  const blockId = block.id;
  const writeRef = useRef<BlockWrite>((send) => send(blockId));
  if (write) writeRef.current = write;

  // The spot being edited, and the stored table it will show once left (with the edit count it answers).
  const editingSpot = useRef<TableSpot | null>(null);
  const storedAfterLeaving = useRef<{ table: TableData; edits: number } | null>(null);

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
          const storedTable = tableFromProps(stored.props);
          const spot = editingSpot.current;
          storedAfterLeaving.current = spot ? { table: storedTable, edits: scheduled } : null;
          setTable(spot ? keepingSpot(storedTable, tableRef.current, spot) : storedTable);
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
    blockCalls
      .getTable(blockId)
      .then((answer) => {
        if (current && edits.current === asked)
          setTable(tableFromProps({ table: answer as unknown as Block["props"] }));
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

  const change = (next: TableData) => {
    edits.current += 1;
    tableRef.current = next;
    setTable(next);
    saves.current?.schedule(blockId, next);
  };

  const editing = (spot: TableSpot | null) => {
    editingSpot.current = spot;
    const waiting = storedAfterLeaving.current;
    if (spot !== null || !waiting) return;
    storedAfterLeaving.current = null;
    if (waiting.edits === edits.current) setTable(waiting.table);
  };

  return { table, tableRef, status, error, change, editing };
}
