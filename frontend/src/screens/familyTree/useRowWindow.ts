// The rows of a scrolled list to draw (rowWindow), followed as the list
// scrolls and its box changes size. Rows are `rowRem` high.
import { useLayoutEffect, useState, type RefObject } from "react";
import { rowWindow, type RowWindow } from "./rowWindow";

const remPixels = () => parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;

export function useRowWindow(scroller: RefObject<HTMLElement>, rowRem: number, count: number): RowWindow & { rowHeight: number } {
  const [view, setView] = useState({ top: 0, height: 800, rowHeight: rowRem * 16 });
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const measure = () => setView({ top: element.scrollTop, height: element.clientHeight || 800, rowHeight: rowRem * remPixels() });
    measure();
    element.addEventListener("scroll", measure, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", measure);
      observer?.disconnect();
    };
  }, [scroller, rowRem]);
  return { ...rowWindow(view.top, view.height, view.rowHeight, count), rowHeight: view.rowHeight };
}
