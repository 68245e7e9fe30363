// A dialog over the window that holds the keyboard while it is open: the
// focus moves into it, Tab and Shift+Tab go round inside it, focus that lands
// outside is brought back, and no key pressed in it reaches the page behind
// (the window's listeners of the screen below never see it). Escape asks to
// close; on closing the focus, and in a text block the caret, go back to
// where they were. A control that is disabled while it holds the focus leaves
// it with the dialog (heldFocus.ts), and a dialog opened over this one (the
// command palette) has the keyboard until it closes (dialogLayers.ts).
import { useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from "react";
import { cn } from "../text/cn";
import { isTopLayer, openLayer } from "./dialogLayers";
import { focusablesOf, focusFirstIn, rememberFocus, restoreFocus } from "./focusReturn";
import { holdFocusInside } from "./heldFocus";

export interface ModalDialogProps {
  label: string;
  onClose(): void;
  /** A click on the dimmed layer around the dialog closes it. */
  closeOnBackdrop?: boolean;
  /**
   * With `closeOnBackdrop`, what a screen reader calls the dimmed layer: it is
   * then a button of that name (out of the Tab order, like any backdrop).
   */
  backdropLabel?: string;
  /** Keys the dialog's own content handles, before the dialog's own rules. */
  onKeyDown?(event: KeyboardEvent<HTMLDivElement>): void;
  /**
   * The layer over the page: it dims the page and never blurs it, since a
   * blurred backdrop is drawn again at every blink of the caret in the dialog
   * (over a core's worth in WebKit's software drawing).
   */
  layerClassName: string;
  className?: string;
  /** The panel's own colours, where they come from a theme rather than a class. */
  style?: CSSProperties;
  children: ReactNode;
  /** Where the focus goes on closing when the element it came from can no longer take it. */
  focusBack?(): HTMLElement | null;
}

export function ModalDialog(props: ModalDialogProps) {
  const {
    label,
    onClose,
    closeOnBackdrop = false,
    backdropLabel,
    onKeyDown,
    layerClassName,
    className,
    style,
    children,
  } = props;
  const panel = useRef<HTMLDivElement>(null);
  // Taken while rendering: by the time effects run, a field of the dialog may already hold the focus.
  const [back] = useState(rememberFocus);

  const focusBack = useRef(props.focusBack);
  focusBack.current = props.focusBack;

  // A layout effect, so the focus is inside before the next key arrives.
  useLayoutEffect(() => {
    const own = panel.current;
    if (!own) return;
    const layer = {};
    const closeLayer = openLayer(layer);
    if (!own.contains(document.activeElement)) focusFirstIn(own);
    // Only the top-most dialog brings straying focus back: one opened over it has the keyboard.
    const keepInside = (event: FocusEvent) => {
      const target = event.target;
      if (!isTopLayer(layer) || (target instanceof Node && own.contains(target))) return;
      (focusablesOf(own)[0] ?? own).focus();
    };
    document.addEventListener("focusin", keepInside);
    const release = holdFocusInside(own);
    return () => {
      release();
      closeLayer();
      document.removeEventListener("focusin", keepInside);
      // After the commit that removes the dialog: React does not hear focus events during one,
      // and the element given the focus back may need them (a text block starts editing on focus).
      queueMicrotask(() => restoreFocus(back, focusBack.current));
    };
  }, [back]);

  const handleKey = (event: KeyboardEvent<HTMLDivElement>) => {
    // Whatever happens here, the screen behind does not hear of the key.
    event.stopPropagation();
    onKeyDown?.(event);
    if (event.defaultPrevented) return;
    if (event.key === "Escape") {
      event.preventDefault();
      onClose();
      return;
    }
    if (event.key === "Tab" && panel.current) {
      const focusables = focusablesOf(panel.current);
      if (focusables.length === 0) {
        event.preventDefault();
        return;
      }
      const first = focusables[0]!;
      const last = focusables[focusables.length - 1]!;
      const active = document.activeElement;
      if (event.shiftKey && (active === first || active === panel.current)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus();
      }
    }
  };

  return (
    <div
      className={layerClassName}
      onKeyDown={handleKey}
      // A press on the layer keeps the focus where it is inside the dialog.
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) event.preventDefault();
      }}
      onClick={(event) => {
        if (closeOnBackdrop && event.target === event.currentTarget) onClose();
      }}
    >
      {closeOnBackdrop && backdropLabel ? (
        <button
          type="button"
          tabIndex={-1}
          aria-label={backdropLabel}
          // A press keeps the focus inside the dialog; the click closes it.
          onMouseDown={(event) => event.preventDefault()}
          onClick={onClose}
          className="absolute inset-0 h-full w-full cursor-default"
        />
      ) : null}
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className={cn("outline-none", className)}
        style={style}
      >
        {children}
      </div>
    </div>
  );
}
