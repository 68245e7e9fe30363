// Which rows of a long list of equal-height rows are on screen, so a list of
// thousands of rows renders only the few the viewport shows (and a margin
// around them, so a scroll does not uncover blank space before a paint).
import { useLayoutEffect, useRef, useState, type RefObject } from "react";

export interface RowWindow {
  /** The first row drawn and one past the last. */
  start: number;
  end: number;
  /** The height the rows above and below the drawn ones would take. */
  above: number;
  below: number;
}

export function rowWindow(scrollTop: number, viewportHeight: number, rowHeight: number, count: number, margin = 8): RowWindow {
  const shown = Math.ceil(Math.max(0, viewportHeight) / rowHeight) + 1;
  // A scroll position past the end (the list just got shorter) shows the last rows.
  const first = Math.min(Math.floor(Math.max(0, scrollTop) / rowHeight), Math.max(0, count - shown + 1));
  const start = Math.min(count, Math.max(0, first - margin));
  const end = Math.min(count, first + shown + margin);
  return { start, end, above: start * rowHeight, below: (count - end) * rowHeight };
}

/**
 * The row window of the scrolling element behind the returned ref, followed
 * as it scrolls and as it changes size. `offset` is the height of whatever
 * the element shows above the rows (a table's heading row).
 */
export function useRowWindow<E extends HTMLElement>(rowHeight: number, count: number, offset = 0): [RefObject<E>, RowWindow] {
  const ref = useRef<E>(null);
  const [view, setView] = useState({ top: 0, height: 800 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setView({ top: element.scrollTop - offset, height: element.clientHeight });
    measure();
    element.addEventListener("scroll", measure, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", measure);
      observer?.disconnect();
    };
  }, [offset]);
  return [ref, rowWindow(view.top, view.height, rowHeight, count)];
}
