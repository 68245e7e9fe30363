// The chosen row of a list that the arrow keys move through (the palette, the "/" menu).

/**
 * The row chosen after one arrow press: from none, Down picks the first row and Up the last;
 * otherwise the choice moves by one and stays within the list. An empty list has none.
 */
export function movedChoice(at: number | null, step: 1 | -1, count: number): number | null {
  if (count === 0) return null;
  if (at === null) return step > 0 ? 0 : count - 1;
  return Math.max(0, Math.min(at + step, count - 1));
}
