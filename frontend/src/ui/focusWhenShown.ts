// After a change that takes the focused control away (a form that closed, a
// row moved to another list or gone, a list read again), the browser puts the
// focus on the page's body, where what is typed is lost and a screen reader
// starts again from the top. Here the control that follows the change takes
// it once it is drawn: looked for at each frame, for a bounded number of
// frames, after which `fallback` is asked instead. Nothing is moved when the
// person (or the screen) has put the focus somewhere else meanwhile.
import { focusIsLost } from "./focusReturn";

/** About two seconds at sixty frames a second: room for a list read again from the back-end. */
export const FOCUS_SEARCH_FRAMES = 120;

export function focusWhenShown(
  find: () => HTMLElement | null,
  fallback?: () => HTMLElement | null,
  frames = FOCUS_SEARCH_FRAMES,
): void {
  const from = document.activeElement;
  const free = () => focusIsLost() || document.activeElement === from;
  let left = frames;
  const look = () => {
    if (!free()) return;
    const target = find() ?? (left <= 0 ? (fallback?.() ?? null) : null);
    if (target) {
      target.focus();
      return;
    }
    if (left-- > 0) requestAnimationFrame(look);
  };
  look();
}

/** The element whose `data-<name>` attribute holds `value` (any text: no selector is built from it). */
export function elementMarked(name: string, value: string, within: ParentNode = document): HTMLElement | null {
  for (const element of within.querySelectorAll<HTMLElement>(`[data-${name}]`)) {
    if (element.dataset[name.replace(/-(\w)/g, (_, letter: string) => letter.toUpperCase())] === value) return element;
  }
  return null;
}
