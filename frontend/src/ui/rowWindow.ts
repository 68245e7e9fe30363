// Which rows of a long list of equal-height rows are on screen, so a list of
// thousands of rows renders only the few the viewport shows (and a margin
// around them, so a scroll does not uncover blank space before a paint).
import { useLayoutEffect, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";

export interface RowWindow {
  /** The first row drawn and one past the last. */
  start: number;
  end: number;
  /** The height the rows above and below the drawn ones would take. */
  above: number;
  below: number;
  /** The rows a window of this viewport draws away from the list's ends (at least end - start). */
  slots: number;
}

export function rowWindow(
  scrollTop: number,
  viewportHeight: number,
  rowHeight: number,
  count: number,
  margin = 8,
): RowWindow {
  const shown = Math.ceil(Math.max(0, viewportHeight) / rowHeight) + 1;
  // A scroll position past the end (the list just got shorter) shows the last rows.
  const first = Math.min(Math.floor(Math.max(0, scrollTop) / rowHeight), Math.max(0, count - shown + 1));
  const start = Math.min(count, Math.max(0, first - margin));
  const end = Math.min(count, first + shown + margin);
  return { start, end, above: start * rowHeight, below: (count - end) * rowHeight, slots: shown + 2 * margin };
}

/**
 * The key of row `index` in `window`: its slot, which the row leaving the
 * window hands to the row coming in. A scroll then changes the text of the
 * elements already drawn instead of building new ones (a jump far down the
 * list builds none), and a scroll by one row moves one element. The rows of
 * one window always have distinct slots.
 */
export function rowSlot(window: RowWindow, index: number): number {
  return index % window.slots;
}

/** Whether two windows draw the same rows. */
export function sameRows(a: RowWindow, b: RowWindow): boolean {
  return a.start === b.start && a.end === b.end;
}

// The rows drawn past each edge of the viewport. Rows brought in by a scroll
// are drawn in the scroll event itself, so the margin only has to cover what
// the compositor scrolls before that event runs; a small one keeps each
// scroll's work small.
const SCROLL_MARGIN = 2;

/** A row window as a list draws it: with the height of a row in pixels. */
export interface ShownRows extends RowWindow {
  rowHeight: number;
}

export interface RowPlacing {
  /** The height of whatever the element shows above the rows (a table's heading row), in pixels. */
  offset?: number;
  /** The unit of the row height: pixels, or the root font size (rows sized in rem). */
  unit?: "px" | "rem";
}

interface Measured {
  top: number;
  height: number;
  /** The root font size in pixels, read only for rows sized in rem. */
  rem: number;
}

const rootFontPixels = () => parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
const rowPixels = (rowHeight: number, unit: RowPlacing["unit"], rem: number) =>
  unit === "rem" ? rowHeight * rem : rowHeight;

/**
 * The row window of the scrolling element behind the returned ref, followed
 * as it scrolls, as it changes size and as the focus moves onto its rows.
 *
 * A scroll that brings other rows into the window renders them at once, in
 * the scroll event itself, so the frame that shows the new position shows
 * its rows too (a render left to React's scheduler lands a frame later); a
 * scroll within the margin renders nothing.
 */
export function useRowWindow<E extends HTMLElement>(
  rowHeight: number,
  count: number,
  { offset = 0, unit = "px" }: RowPlacing = {},
): [RefObject<E>, ShownRows] {
  const ref = useRef<E>(null);
  // The latest position and size; a render is asked for only when they draw other rows. Until the
  // element is measured (before the first paint) it counts as no taller than a row: the first render
  // draws the few rows at the top, which the measured window keeps, rather than rows for a tall
  // viewport that a short one (the sidebar's favourites) would build only to remove them at once.
  const measured = useRef<Measured>({ top: 0, height: 0, rem: 16 });
  const [, setView] = useState(measured.current);
  const latest = useRef({ rowHeight, count });
  latest.current = { rowHeight, count };
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const next = (): Measured => ({
      top: element.scrollTop - offset,
      height: element.clientHeight,
      rem: unit === "rem" ? rootFontPixels() : 16,
    });
    const windowOf = (view: Measured) =>
      rowWindow(
        view.top,
        view.height,
        rowPixels(latest.current.rowHeight, unit, view.rem),
        latest.current.count,
        SCROLL_MARGIN,
      );
    const follow = () => {
      const shown = measured.current;
      const wanted = next();
      measured.current = wanted;
      if (wanted.rem === shown.rem && sameRows(windowOf(shown), windowOf(wanted))) return;
      flushSync(() => setView(wanted));
    };
    measured.current = next();
    setView(measured.current);
    element.addEventListener("scroll", follow, { passive: true });
    // Tab onto a row scrolls it into view before its focus event, but the scroll event waits for the
    // next frame: a Tab pressed before then would find no row after it drawn and leave the list.
    element.addEventListener("focusin", follow);
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(follow);
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", follow);
      element.removeEventListener("focusin", follow);
      observer?.disconnect();
    };
  }, [offset, unit]);
  const { top, height, rem } = measured.current;
  const pixels = rowPixels(rowHeight, unit, rem);
  return [ref, { ...rowWindow(top, height, pixels, count, SCROLL_MARGIN), rowHeight: pixels }];
}
