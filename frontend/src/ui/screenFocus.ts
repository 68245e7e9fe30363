// Where the keys go when the screen changes. A screen that was left takes its
// focused control away with it, and the browser then gives the keys to the
// page's body, where what a person types is lost and a screen reader starts
// again from the top. The frame hands the keys to the new screen's main
// heading, or to the main region itself, unless the screen has already put
// them somewhere of its own (a search box, a note's title): a screen whose
// purpose is one field gives it the keys as it is drawn (useScreenField).
import { useLayoutEffect, type RefObject } from "react";

// The screen the page was loaded on keeps the browser's own start: its first
// Tab stop is the skip link. Only a change of screen moves the keys.
let firstScreen: string | null = null;
let screenLeft = false;

/** Whether the page still shows the screen it was loaded on (the path `pathname`), no other having been shown since. */
export function stillOnFirstScreen(pathname: string): boolean {
  firstScreen ??= pathname;
  if (pathname !== firstScreen) screenLeft = true;
  return !screenLeft;
}

/** The region that holds the screens. */
export const SCREEN_REGION_ID = "content";

const screenRegion = () => document.getElementById(SCREEN_REGION_ID);

/** Whether nothing of the screen holds the keys: they are on the body, on the region itself, or outside it (a link of the sidebar, a dialog that closed). */
export function screenFocusIsFree(): boolean {
  const active = document.activeElement;
  const region = screenRegion();
  if (!active || active === document.body || !region) return true;
  return active === region || !region.contains(active);
}

/** The screen's main heading, made focusable by script only; null while the screen has none. */
export function screenHeading(): HTMLElement | null {
  const heading = screenRegion()?.querySelector<HTMLElement>("h1") ?? null;
  if (heading && !heading.hasAttribute("tabindex")) heading.tabIndex = -1;
  return heading;
}

/** Gives the keys to the screen's main heading, or to the region when it has none yet. */
export function focusScreenStart(): void {
  const region = screenRegion();
  if (!region) return;
  (screenHeading() ?? region).focus({ preventScroll: true });
}

/** After a change that took the focused control away (a new screen, a control now disabled): the screen's start takes the keys, if nothing else has. */
export function reclaimScreenFocus(): void {
  if (screenFocusIsFree()) focusScreenStart();
}

/**
 * A screen whose purpose is one field (a question, a search) puts the keys in
 * it from the frame it is first drawn, so what is typed on arriving lands there.
 */
export function useScreenField(field: RefObject<HTMLElement>): void {
  useLayoutEffect(() => {
    field.current?.focus({ preventScroll: true });
  }, [field]);
}
