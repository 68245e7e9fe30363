import { useCallback, useEffect, useRef, useState } from "react";
import { Navigate, Route, Routes, useLocation } from "react-router-dom";
import { Menu } from "lucide-react";
import { AdminGuard, FeatureGuard } from "./guards";
import { routeTable } from "./routeTable";
import { lazyScreen } from "./lazyScreen";
import { shortcutFor } from "./shortcuts";
import { Sidebar } from "./Sidebar";
import { IconButton } from "../ui/IconButton";
import { ModalDialog } from "../ui/ModalDialog";
import { reclaimScreenFocus, SCREEN_REGION_ID, stillOnFirstScreen } from "../ui/screenFocus";
import { CommandPalette } from "./palette/CommandPalette";
import { QuickCapture } from "./capture/QuickCapture";

const profilesScreen = lazyScreen(
  () => import("../screens/profiles/ProfilesScreen"),
  (m) => m.ProfilesScreen,
);

/** Below this width the sidebar lies over the main area and starts closed. */
export const NARROW_WIDTH = 768;

const isNarrow = () => window.innerWidth < NARROW_WIDTH;

export function AppLayout() {
  const [sidebarOpen, setSidebarOpen] = useState(() => !isNarrow());
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [captureOpen, setCaptureOpen] = useState(false);
  const [narrow, setNarrow] = useState(isNarrow);
  const closePalette = useCallback(() => setPaletteOpen(false), []);
  const content = useRef<HTMLElement>(null);

  // A new screen takes the keys once it is drawn: in the next frame, after a
  // dialog that closed on the way has given the focus back to its opener.
  // The screen the page was loaded on keeps the browser's own start.
  const { pathname } = useLocation();
  useEffect(() => {
    if (stillOnFirstScreen(pathname)) return;
    const frame = requestAnimationFrame(reclaimScreenFocus);
    return () => cancelAnimationFrame(frame);
  }, [pathname]);

  useEffect(() => {
    const onResize = () => setNarrow(isNarrow());
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      switch (shortcutFor(event)) {
        case "palette":
          // Heard before anything on the page: see onPaletteKey.
          break;
        case "sidebar":
          event.preventDefault();
          setSidebarOpen((open) => !open);
          break;
        case "capture":
          event.preventDefault();
          setCaptureOpen(true);
          break;
        case "escape":
          setPaletteOpen(false);
          setCaptureOpen(false);
          break;
        case null:
          break;
      }
    };
    // The palette opens over anything, an open dialog too (whose keys do not reach the window
    // otherwise): it takes the keyboard until Escape closes it, and the dialog below is kept.
    const onPaletteKey = (event: KeyboardEvent) => {
      if (shortcutFor(event) !== "palette") return;
      event.preventDefault();
      setPaletteOpen(true);
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener("keydown", onPaletteKey, { capture: true });
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("keydown", onPaletteKey, { capture: true });
    };
  }, []);

  // Only a narrow window closes the sidebar when a note is opened or the backdrop is clicked.
  const requestClose = () => {
    if (isNarrow()) setSidebarOpen(false);
  };

  return (
    <div className="flex h-screen w-full overflow-hidden bg-background text-foreground">
      {/* The first stop of every screen, so the sidebar's stops need not be passed each time. */}
      <a
        href="#content"
        onClick={(event) => {
          event.preventDefault();
          content.current?.focus();
        }}
        className="sr-only z-50 rounded-md bg-card px-3 py-2 text-sm text-foreground focus:not-sr-only focus:fixed focus:left-3 focus:top-3"
      >
        Skip to content
      </a>
      <Sidebar open={sidebarOpen} onClose={requestClose} overlay={narrow} />
      <main id={SCREEN_REGION_ID} ref={content} tabIndex={-1} className="relative flex-1 overflow-hidden outline-none">
        <div className="h-full overflow-auto">
          <Routes>
            <Route path="/" element={<Navigate to="/dashboard" replace />} />
            {routeTable.map((route) => (
              <Route
                key={route.path}
                path={route.path}
                element={<FeatureGuard feature={route.feature}>{route.element}</FeatureGuard>}
              />
            ))}
            <Route path="/profiles" element={<AdminGuard>{profilesScreen}</AdminGuard>} />
          </Routes>
        </div>
      </main>
      {/* Kept while the overlay is open, so the focus has its way back when it closes. */}
      {narrow ? (
        <IconButton
          label="Open menu"
          title={null}
          onClick={() => setSidebarOpen(true)}
          look="primary"
          className="fixed bottom-5 left-5 z-20 rounded-full p-3"
        >
          <Menu className="h-5 w-5" aria-hidden />
        </IconButton>
      ) : null}
      <CommandPalette open={paletteOpen} onClose={closePalette} />
      {captureOpen ? (
        <ModalDialog
          label="Quick capture"
          onClose={() => setCaptureOpen(false)}
          layerClassName="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4"
          className="w-full max-w-[448px]"
        >
          <QuickCapture onClose={() => setCaptureOpen(false)} />
        </ModalDialog>
      ) : null}
    </div>
  );
}
