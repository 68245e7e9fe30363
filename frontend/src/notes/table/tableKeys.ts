// The spreadsheet-like keys of a table block: Tab and Shift+Tab walk the
// cells row by row (Tab past the last cell adds a row), Enter and the arrows
// go down and up, the side arrows leave a cell at its text's edge, Escape
// leaves the cell. In the column names Tab walks the names, then the cells.
import type { KeyboardEvent } from "react";
import type { TableFocus } from "./useTableFocus";

export interface TableMoves extends Pick<TableFocus, "focusCell" | "focusName"> {
  rowCount: number;
  columnCount: number;
  /** Adds a row at the end and puts the focus in its cell of that column. */
  appendRowAndFocus(column: number): void;
}

export function onCellKey(
  event: KeyboardEvent<HTMLInputElement>,
  row: number,
  column: number,
  moves: TableMoves,
): void {
  const { rowCount, columnCount, focusCell, appendRowAndFocus } = moves;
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
}

export function onNameKey(event: KeyboardEvent<HTMLInputElement>, column: number, moves: TableMoves): void {
  const { columnCount, focusCell, focusName } = moves;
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
}
