// How many of a long note's rows the editor draws. Opening a note draws the
// rows a window can show alone, so the first frame holds only what is on the
// screen and is painted as soon as the blocks arrive; the rest follow a batch after each painted frame, which keeps the
// page answering keys meanwhile. Once every row is drawn, rows the editor
// adds later are drawn at once. Whatever asks for a row not drawn yet (the
// outline, the in-note search) has every row drawn first (blockRows.ts).
import { useCallback, useEffect, useState } from "react";
import { afterPaint } from "../../webView/afterPaint";

/** The least height of a row in CSS pixels: a line of text, its padding and its top border. */
const ROW_LEAST_HEIGHT_PX = 34;

/** The rows drawn at once on opening: as many as a window `height` pixels tall can show. */
export function firstRows(height: number = window.innerHeight): number {
  return Math.max(1, Math.ceil(height / ROW_LEAST_HEIGHT_PX));
}
/** The rows added after each painted frame. */
export const ROWS_PER_FRAME = 150;

/** Every row is drawn, and every row added from now on. */
export const ALL_ROWS = Number.POSITIVE_INFINITY;

/** The rows drawn on opening a note of `total` rows. */
export function firstRevealed(total: number, first: number = firstRows()): number {
  return total <= first ? ALL_ROWS : first;
}

/** The rows drawn after the next painted frame. */
export function nextRevealed(shown: number, total: number): number {
  return shown + ROWS_PER_FRAME >= total ? ALL_ROWS : shown + ROWS_PER_FRAME;
}

/**
 * The number of rows to draw of note `noteId`, now `total` rows long, and a
 * function that draws them all at the next render.
 */
export function useRevealedRows(noteId: string, total: number): [number, () => void] {
  const [state, setState] = useState(() => ({ noteId, shown: firstRevealed(total) }));
  const current = state.noteId === noteId ? state : { noteId, shown: firstRevealed(total) };
  if (current !== state) setState(current);
  const { shown } = current;
  useEffect(() => {
    if (shown === ALL_ROWS) return;
    return afterPaint(() =>
      setState((now) =>
        now.noteId === noteId && now.shown === shown ? { noteId, shown: nextRevealed(shown, total) } : now,
      ),
    );
  }, [noteId, shown, total]);
  const revealAll = useCallback(
    () => setState((now) => (now.shown === ALL_ROWS ? now : { noteId: now.noteId, shown: ALL_ROWS })),
    [],
  );
  return [Math.min(shown, total), revealAll];
}
