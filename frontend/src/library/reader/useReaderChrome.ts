// What the reader shows around the book: a notice that fades by itself, the
// toolbar that hides while the person reads in focus mode, and full screen.
import { useCallback, useEffect, useRef, useState } from "react";

const NOTICE_MS = 2600;
const TOOLBAR_HIDE_MS = 2800;

export interface ReaderChrome {
  notice: string | null;
  showNotice(text: string): void;
  toolbarShown: boolean;
  /** The mouse moved or a key was pressed: the toolbar shows, and in focus mode hides again a while later. */
  activity(): void;
  fullScreen: boolean;
  toggleFullScreen(): void;
}

export function useReaderChrome(focusMode: boolean): ReaderChrome {
  const [notice, setNotice] = useState<string | null>(null);
  const [toolbarShown, setToolbarShown] = useState(true);
  const [fullScreen, setFullScreen] = useState(() => document.fullscreenElement !== null);
  const noticeTimer = useRef<number | undefined>(undefined);
  const toolbarTimer = useRef<number | undefined>(undefined);

  const showNotice = useCallback((text: string) => {
    window.clearTimeout(noticeTimer.current);
    setNotice(text);
    noticeTimer.current = window.setTimeout(() => setNotice(null), NOTICE_MS);
  }, []);

  const activity = useCallback(() => {
    setToolbarShown(true);
    window.clearTimeout(toolbarTimer.current);
    if (focusMode) toolbarTimer.current = window.setTimeout(() => setToolbarShown(false), TOOLBAR_HIDE_MS);
  }, [focusMode]);

  useEffect(() => {
    if (!focusMode) {
      window.clearTimeout(toolbarTimer.current);
      setToolbarShown(true);
    }
  }, [focusMode]);

  useEffect(() => {
    const follow = () => setFullScreen(document.fullscreenElement !== null);
    document.addEventListener("fullscreenchange", follow);
    return () => document.removeEventListener("fullscreenchange", follow);
  }, []);

  useEffect(
    () => () => {
      window.clearTimeout(noticeTimer.current);
      window.clearTimeout(toolbarTimer.current);
    },
    [],
  );

  const toggleFullScreen = () => {
    if (document.fullscreenElement) void document.exitFullscreen().catch(() => undefined);
    else
      void document.documentElement
        .requestFullscreen()
        .catch(() => showNotice("Full screen was refused by the window"));
  };

  return { notice, showNotice, toolbarShown, activity, fullScreen, toggleFullScreen };
}
