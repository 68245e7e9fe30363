// The reader's keys: Escape closes the open panel, else the reader; the
// arrows turn the chapter and Page Up/Down the page (to the next chapter at
// its end); T, F and L open their panels, B bookmarks, + and - size the type.
// The reader is a dialog over the whole window: its keys come to it, and from
// an open panel.
import { useEffect, useRef } from "react";
import { scrollRange, type OpenBookState, type PanelId } from "./useOpenBook";

export interface ReaderKey {
  key: string;
  target: EventTarget | null;
  preventDefault(): void;
}

function typingInField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName);
}

export function useReaderKeys(reader: OpenBookState, onClose: () => void): (event: ReaderKey) => void {
  const { chapterIndex, chapters, goToChapter, panel, setPanel } = reader;
  const onKey = (event: ReaderKey) => {
    reader.activity();
    if (event.key === "Escape") {
      event.preventDefault();
      if (panel) setPanel(null);
      else onClose();
      return;
    }
    if (typingInField(event.target)) return;
    const area = reader.scrollRef.current;
    const page = (direction: 1 | -1) => {
      if (!area) return;
      const atEdge = direction > 0 ? area.scrollTop >= scrollRange(area) - 4 : area.scrollTop <= 4;
      if (!atEdge) area.scrollBy({ top: direction * area.clientHeight * 0.85, behavior: "smooth" });
      else if (chapterIndex + direction >= 0 && chapterIndex + direction < chapters.length)
        goToChapter(chapterIndex + direction);
    };
    const key = event.key.toLowerCase();
    const moves: Record<string, () => void> = {
      arrowright: () => chapterIndex < chapters.length - 1 && goToChapter(chapterIndex + 1),
      arrowleft: () => chapterIndex > 0 && goToChapter(chapterIndex - 1),
      pagedown: () => page(1),
      pageup: () => page(-1),
    };
    const move = Object.prototype.hasOwnProperty.call(moves, key) ? moves[key] : undefined;
    if (move) {
      if (panel) return;
      event.preventDefault();
      move();
      return;
    }
    const panelKeys: Record<string, PanelId> = { t: "contents", f: "search", l: "listen" };
    const panelKey = Object.prototype.hasOwnProperty.call(panelKeys, key) ? panelKeys[key] : undefined;
    if (panelKey) {
      // The panel may take the focus (the search field does) before the key
      // would be typed: the key that opens it is not typed into it.
      event.preventDefault();
      reader.togglePanel(panelKey);
    } else if (key === "b") reader.toggleBookmark();
    else if (key === "+" || key === "=") reader.setFontSize(1);
    else if (key === "-") reader.setFontSize(-1);
  };

  // A button that turns disabled (Next on the last chapter) drops the focus to the page's body,
  // out of the dialog: the keys pressed then are still the reader's.
  const keyHandler = useRef(onKey);
  keyHandler.current = onKey;
  useEffect(() => {
    const fallen = (event: KeyboardEvent) => {
      if (event.target === document.body) keyHandler.current(event);
    };
    window.addEventListener("keydown", fallen);
    return () => window.removeEventListener("keydown", fallen);
  }, []);

  return onKey;
}
