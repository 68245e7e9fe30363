// Where the focus was before a dialog or panel took it, and the way back
// there when it closes: the element, and in a text block the caret.

export interface FocusReturn {
  element: HTMLElement | null;
  range: Range | null;
}

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), textarea:not([disabled]), select:not([disabled]), [contenteditable="true"], [tabindex]:not([tabindex="-1"])';

/** The elements of `panel` that Tab stops at, in order, leaving out hidden and inert parts. */
export const focusablesOf = (panel: HTMLElement) =>
  Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((element) => !element.closest("[hidden], [inert]"));

/** Gives the focus to a panel just opened: its [autofocus] field, else its first stop, else the panel itself. */
export function focusFirstIn(panel: HTMLElement): void {
  (panel.querySelector<HTMLElement>("[autofocus]") ?? focusablesOf(panel)[0] ?? panel).focus();
}

export function rememberFocus(): FocusReturn {
  const element = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const selection = window.getSelection();
  const range =
    element?.isContentEditable && selection && selection.rangeCount > 0 ? selection.getRangeAt(0).cloneRange() : null;
  return { element, range };
}

/**
 * Puts the focus back where it was. When that element is gone or cannot take
 * the focus any more (a row's button hidden once the row lost hover), the
 * focus goes to `fallback`'s answer, when there is one.
 */
export function restoreFocus({ element, range }: FocusReturn, fallback?: () => HTMLElement | null): void {
  if (element?.isConnected) {
    element.focus();
    if (document.activeElement === element) {
      if (range && element.contains(range.startContainer)) {
        const selection = window.getSelection();
        selection?.removeAllRanges();
        selection?.addRange(range);
      }
      return;
    }
  }
  fallback?.()?.focus();
}

/** Whether no element holds the focus (the browser has put it on the page's body). */
export const focusIsLost = () =>
  document.activeElement === null ||
  document.activeElement === document.body ||
  document.activeElement === document.documentElement;

/**
 * After the commit that takes the focused control away (a field closed, a
 * row deleted, a list read again): `target`'s answer takes the focus, unless
 * the focus went somewhere since. Called from an event handler, the check
 * runs once React has committed that event's changes.
 */
export function focusWhenLost(target: () => HTMLElement | null | undefined): void {
  queueMicrotask(() => {
    if (focusIsLost()) target()?.focus();
  });
}
