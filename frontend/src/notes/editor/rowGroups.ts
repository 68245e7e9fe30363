// The block editor's rows stand in groups of a fixed number, in order. The
// browser lays out, paints and hit-tests a group only while it is near the
// screen (content-visibility), and skips the others whole, so a key typed in
// a long note costs what the rows on the screen cost. A skipped group still
// holds its rows: the focus, the in-note search, a scroll into view and a
// selection reach them, and a screen reader reads them.

/** The rows in one group. */
export const ROWS_PER_GROUP = 25;

/** The height a row is taken to have before it was ever laid out (that of a text row). */
export const ROW_HEIGHT_GUESS_REM = 2.25;

export interface RowGroup {
  /** The place of the group's first row. */
  start: number;
  /** The place after the group's last row. */
  end: number;
}

/** The groups of `count` rows: the first ROWS_PER_GROUP rows, the next, and so on. */
export function rowGroups(count: number, size: number = ROWS_PER_GROUP): RowGroup[] {
  const groups: RowGroup[] = [];
  for (let start = 0; start < count; start += size) groups.push({ start, end: Math.min(count, start + size) });
  return groups;
}

/**
 * The height a group of `rows` rows is taken to have while it is skipped; once
 * it has been laid out the browser keeps its last height instead ("auto").
 */
export const groupHeightGuess = (rows: number) => `auto ${rows * ROW_HEIGHT_GUESS_REM}rem`;
