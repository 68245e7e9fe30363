// A panel beside the page that does not hold the keyboard: it takes the focus
// when it opens, Escape pressed inside it closes it, and the focus goes back
// to where it was; meanwhile Tab and the pointer reach the page as well, and
// the page stays usable. A control disabled while it holds the focus leaves it
// with the panel (heldFocus.ts).
import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { cn } from "../text/cn";
import { focusFirstIn, focusIsLost, rememberFocus, restoreFocus } from "./focusReturn";
import { holdFocusInside } from "./heldFocus";

export function CompanionPanel({
  label,
  onClose,
  className,
  children,
}: {
  label: string;
  onClose(): void;
  className?: string;
  children: ReactNode;
}) {
  const panel = useRef<HTMLElement>(null);
  const [back] = useState(rememberFocus);

  useLayoutEffect(() => {
    const own = panel.current;
    if (!own) return;
    if (!own.contains(document.activeElement)) focusFirstIn(own);
    const release = holdFocusInside(own);
    return () => {
      release();
      // Only focus that went with the panel goes back: where the person has put it since, it stays.
      queueMicrotask(() => {
        if (focusIsLost()) restoreFocus(back);
      });
    };
  }, [back]);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== "Escape" || event.defaultPrevented) return;
    // The page's own Escape (closing its search) is not heard: this one closes the panel only.
    event.preventDefault();
    event.stopPropagation();
    onClose();
  };

  return (
    <aside ref={panel} aria-label={label} tabIndex={-1} onKeyDown={onKeyDown} className={cn("outline-none", className)}>
      {children}
    </aside>
  );
}
