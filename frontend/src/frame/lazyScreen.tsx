// A screen whose code is loaded when it is first opened, so the page's first
// screen (sign-in, the dashboard or a note) need not wait for every screen.
// While its module loads the main region stays empty; a module that cannot
// be loaded says so in the region, rather than taking the whole page down.
// The keys follow the screen: a change of screen gives them to the new
// screen's heading once it is drawn, which for a screen still loading is only
// after its module arrived (see ScreenDrawn).
import { lazy, Suspense, useEffect, type ComponentType, type ReactNode } from "react";
import { useLocation } from "react-router-dom";
import { errorText } from "../backend/errorText";
import { focusScreenStart, SCREEN_REGION_ID, stillOnFirstScreen } from "../ui/screenFocus";

/** The screen `pick` chooses from the module `load` answers, loaded when first drawn. */
export function lazyScreen<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType): ReactNode {
  const Screen = lazy(() =>
    load().then(
      (module) => ({ default: pick(module) }),
      (failure: unknown) => ({ default: loadFailure(failure) }),
    ),
  );
  return (
    <Suspense fallback={<div aria-busy="true" className="h-full" />}>
      <Screen />
      <ScreenDrawn />
    </Suspense>
  );
}

/**
 * Drawn with the screen, once its module is in. The frame gave the keys to the
 * region while the screen was loading (it had no heading yet); the heading now
 * takes them, unless the person or the screen has put them elsewhere since.
 */
function ScreenDrawn() {
  const { pathname } = useLocation();
  useEffect(() => {
    if (stillOnFirstScreen(pathname)) return;
    const frame = requestAnimationFrame(() => {
      const active = document.activeElement;
      if (active === null || active === document.body || active?.id === SCREEN_REGION_ID) focusScreenStart();
    });
    return () => cancelAnimationFrame(frame);
  }, [pathname]);
  return null;
}

/** What the region shows in place of a screen whose module could not be loaded. */
function loadFailure(failure: unknown): ComponentType {
  return function ScreenNotLoaded() {
    return (
      <div role="alert" className="m-8 rounded-md border border-destructive/40 bg-destructive/10 p-4 text-sm">
        This screen could not be loaded: {errorText(failure)}
      </div>
    );
  };
}
