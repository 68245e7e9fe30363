// Books laid out on shelves as wide as the screen allows.
import type { LibraryBook } from "../../backend/records";
import { estimatePages, spineHeight, spineWidth } from "./spineLook";

export const SPINE_GAP = 10;

export interface ShelfSlot {
  book: LibraryBook;
  width: number;
  height: number;
}

export interface ShelfRow {
  slots: ShelfSlot[];
  width: number;
}

/** The room for spines on one shelf, from the measured width of the shelf area. */
export function rowCapacity(measuredWidth: number): number {
  const available = Math.min(1152, Math.max(0, measuredWidth - 48)) || 900;
  return Math.max(34, Math.floor(available - 52));
}

export function packShelves(books: readonly LibraryBook[], measuredWidth: number): ShelfRow[] {
  const capacity = rowCapacity(measuredWidth);
  const rows: ShelfRow[] = [];
  let row: ShelfRow = { slots: [], width: 0 };
  for (const book of books) {
    const width = Math.min(spineWidth(estimatePages(book.chapters)), capacity);
    const grown = row.slots.length === 0 ? width : row.width + SPINE_GAP + width;
    if (row.slots.length > 0 && grown > capacity) {
      rows.push(row);
      row = { slots: [], width: 0 };
    }
    row.width = row.slots.length === 0 ? width : row.width + SPINE_GAP + width;
    row.slots.push({ book, width, height: spineHeight(book) });
  }
  if (row.slots.length > 0) rows.push(row);
  return rows;
}
