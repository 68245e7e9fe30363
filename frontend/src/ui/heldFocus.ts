// A dialog or panel keeps the focus when the control holding it is disabled
// or removed, as a pressed button is while its call runs. The browser would
// put the focus on the page's body, where Escape and Tab no longer reach the
// dialog; here the dialog itself takes it meanwhile, and the control takes it
// back once it is enabled again (if nothing else took the focus since).
import { focusIsLost } from "./focusReturn";

const cannotHoldFocus = (element: HTMLElement) =>
  !element.isConnected ||
  (element as HTMLButtonElement).disabled === true ||
  element.closest("fieldset[disabled]") !== null;

/** Holds the focus inside `panel` (which takes the focus itself: tabIndex -1); answers the function that stops. */
export function holdFocusInside(panel: HTMLElement): () => void {
  // The element inside the panel that last held the focus, and the one waiting to get it back.
  let last: HTMLElement | null = null;
  let waiting: HTMLElement | null = null;
  let frame = 0;

  const rescue = () => {
    if (!last || !focusIsLost() || !cannotHoldFocus(last)) return;
    waiting = last.isConnected ? last : null;
    panel.focus({ preventScroll: true });
  };
  // The browser drops the focus of a disabled control at its next rendering step, not at once.
  const rescueSoon = () => {
    rescue();
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(rescue);
  };
  const giveBack = () => {
    if (waiting && !cannotHoldFocus(waiting) && document.activeElement === panel) {
      const control = waiting;
      waiting = null;
      control.focus();
    }
  };

  const onFocusIn = (event: FocusEvent) => {
    if (event.target instanceof HTMLElement && event.target !== panel) {
      last = event.target;
      waiting = null;
    }
  };
  const onFocusOut = (event: FocusEvent) => {
    const to = event.relatedTarget;
    if (to instanceof Node && panel.contains(to)) return;
    if (to !== null) {
      // The person moved the focus elsewhere: nothing to hold.
      last = null;
      return;
    }
    setTimeout(() => {
      // A control that can still hold the focus was left by a click beside it, not disabled.
      if (last && !cannotHoldFocus(last)) {
        if (focusIsLost()) last = null;
        return;
      }
      rescueSoon();
    });
  };
  const watch = new MutationObserver(() => {
    rescueSoon();
    giveBack();
  });
  panel.addEventListener("focusin", onFocusIn);
  panel.addEventListener("focusout", onFocusOut);
  watch.observe(panel, { subtree: true, childList: true, attributes: true, attributeFilter: ["disabled"] });
  if (panel.contains(document.activeElement) && document.activeElement !== panel)
    last = document.activeElement as HTMLElement;
  return () => {
    cancelAnimationFrame(frame);
    watch.disconnect();
    panel.removeEventListener("focusin", onFocusIn);
    panel.removeEventListener("focusout", onFocusOut);
  };
}
