// Which rows of a long list are drawn: those in view and a few on either
// side, with the space of the others kept above and below, so a list of
// fifty thousand people costs what a screenful costs.

export interface RowWindow {
  /** The first row drawn. */
  first: number;
  /** One past the last row drawn. */
  end: number;
  /** The height of the rows above the first one drawn, and below the last. */
  before: number;
  after: number;
}

export function rowWindow(scrollTop: number, viewHeight: number, rowHeight: number, count: number, overscan = 8): RowWindow {
  if (count === 0 || rowHeight <= 0) return { first: 0, end: count, before: 0, after: 0 };
  const first = Math.max(0, Math.min(count, Math.floor(scrollTop / rowHeight) - overscan));
  const end = Math.max(first, Math.min(count, Math.ceil((scrollTop + viewHeight) / rowHeight) + overscan));
  return { first, end, before: first * rowHeight, after: (count - end) * rowHeight };
}
