// Moving the focus between a table block's inputs: the cells, and the
// column names (row -1). The text is selected with the focus, at once: a
// selection made a frame later would swallow a key typed in between. A cell
// that does not exist yet (a row just added) takes the focus once it is shown.
import { useLayoutEffect, useRef, useState } from "react";

type FocusTarget = { kind: "cell" | "name"; row: number; column: number; seq: number };

// The key an input is kept under; a column name stands in row -1.
const inputKey = (kind: FocusTarget["kind"], row: number, column: number) => `${kind}:${row}:${column}`;

function moveFocusTo(input: HTMLInputElement): void {
  input.focus();
  input.select();
}

export interface TableFocus {
  focusCell(row: number, column: number): void;
  focusName(column: number): void;
  /** The ref callback that keeps an input where the focus can find it. */
  keep(kind: FocusTarget["kind"], row: number, column: number): (input: HTMLInputElement | null) => void;
}

export function useTableFocus(): TableFocus {
  const [focus, setFocus] = useState<FocusTarget | null>(null);
  const inputs = useRef(new Map<string, HTMLInputElement>());

  // A cell that did not exist yet (a row just added) takes the focus once it is shown.
  useLayoutEffect(() => {
    if (!focus) return;
    const input = inputs.current.get(inputKey(focus.kind, focus.row, focus.column));
    if (input) moveFocusTo(input);
  }, [focus]);

  // The focus moves at once, so the next key lands in the new cell.
  const focusInput = (kind: FocusTarget["kind"], row: number, column: number) => {
    const input = inputs.current.get(inputKey(kind, row, column));
    if (input) moveFocusTo(input);
    else setFocus((old) => ({ kind, row, column, seq: (old?.seq ?? 0) + 1 }));
  };
  const focusCell = (row: number, column: number) => focusInput("cell", row, column);
  const focusName = (column: number) => focusInput("name", -1, column);

  return {
    focusCell,
    focusName,
    keep: (kind, row, column) => (input) => {
      const key = inputKey(kind, row, column);
      if (input) inputs.current.set(key, input);
      else inputs.current.delete(key);
    },
  };
}
