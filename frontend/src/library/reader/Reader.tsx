// One book full-window, chapter by chapter, in a typeset reading column:
// the contents, search in the book, bookmarks, the reading settings and
// read-aloud, keyboard control, and where the book was left, remembered.
import { ArrowLeft, Bookmark as BookmarkIcon, BookmarkCheck, List, Maximize, Minimize, Search, Settings2, Volume2, ListOrdered } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { type Invoke, invoke } from "../../shell/invoke";
import { ModalDialog } from "../../shell/ModalDialog";
import type { LibraryBook } from "../../shell/records";
import { ReadAloudPanel } from "../speech/ReadAloudPanel";
import { useReadAloud } from "../speech/useReadAloud";
import { wordCount } from "../text";
import { BookmarksPanel } from "./BookmarksPanel";
import { bookmarkLabel, bookProgressPercent, chapterParagraphs, clampIndex, readableChapters, SAME_SPOT, sameSpot } from "./bookText";
import { ContentsPanel } from "./ContentsPanel";
import { Highlighted } from "./Highlighted";
import { readerFonts, readerThemes } from "./readerLooks";
import { ReaderPanel } from "./ReaderPanel";
import { loadReaderSettings, type ReaderSettings, saveReaderSettings, SETTING_RANGES } from "./readerSettings";
import { type Bookmark, loadBookState, newBookmarkId, saveBookState } from "./readingState";
import { SearchPanel } from "./SearchPanel";
import { SettingsPanel } from "./SettingsPanel";

export const READER_SAVE_DELAY_MS = 350;
const NOTICE_MS = 2600;
const TOOLBAR_HIDE_MS = 2800;

type PanelId = "contents" | "search" | "bookmarks" | "settings" | "listen";
const PANEL_TITLES: Record<PanelId, string> = {
  contents: "Contents",
  search: "Search this book",
  bookmarks: "Bookmarks",
  settings: "Reading settings",
  listen: "Read aloud",
};

interface ReaderProps {
  book: LibraryBook;
  onClose(): void;
  call?: Invoke;
}

function typingInField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName);
}

function scrollRange(area: HTMLElement): number {
  return area.scrollHeight - area.clientHeight;
}

function scrollRatioOf(area: HTMLElement): number {
  const range = scrollRange(area);
  return range > 0 ? Math.min(1, Math.max(0, area.scrollTop / range)) : 0;
}

/** Jumps there at once: the area's smooth scrolling is for the reader's own scrolling. */
function scrollToRatio(area: HTMLElement, ratio: number): void {
  const range = scrollRange(area);
  area.scrollTo({ top: range > 0 ? Math.min(1, Math.max(0, ratio)) * range : 0, behavior: "instant" });
}

export function Reader(props: ReaderProps) {
  const chapters = useMemo(() => readableChapters(props.book), [props.book]);
  if (chapters.length === 0) {
    const paper = readerThemes.paper;
    return (
      <ModalDialog
        label={props.book.title}
        onClose={props.onClose}
        layerClassName="fixed inset-0 z-50"
        className="flex h-full flex-col items-center justify-center gap-4"
        style={{ background: paper.page, color: paper.text }}
      >
        <p className="text-lg">This book has no readable text.</p>
        <button type="button" onClick={props.onClose} className="rounded-md px-4 py-2 text-white" style={{ background: paper.accent }}>
          Back to the library
        </button>
      </ModalDialog>
    );
  }
  return <OpenBook {...props} />;
}

function OpenBook({ book, onClose, call = invoke }: ReaderProps) {
  const chapters = useMemo(() => readableChapters(book), [book]);
  const wordCounts = useMemo(() => chapters.map((chapter) => wordCount(chapter.content)), [chapters]);
  const [stored] = useState(() => loadBookState(book.id));
  const [settings, setSettings] = useState<ReaderSettings>(loadReaderSettings);
  const [chapterIndex, setChapterIndex] = useState(() => clampIndex(stored.chapterIndex, chapters.length));
  const [ratio, setRatio] = useState(stored.ratio);
  const [bookmarks, setBookmarks] = useState<Bookmark[]>(stored.bookmarks);
  const [panel, setPanel] = useState<PanelId | null>(null);
  const [query, setQuery] = useState("");
  const [spokenParagraph, setSpokenParagraph] = useState<number | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [toolbarShown, setToolbarShown] = useState(true);
  const [fullScreen, setFullScreen] = useState(() => document.fullscreenElement !== null);
  const [jump, setJump] = useState<{ ratio: number; serial: number } | null>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const noticeTimer = useRef<number | undefined>(undefined);
  const toolbarTimer = useRef<number | undefined>(undefined);
  const frame = useRef<number | undefined>(undefined);

  const theme = readerThemes[settings.theme];
  const chapter = chapters[chapterIndex] ?? chapters[0]!;
  const paragraphs = useMemo(() => chapterParagraphs(chapter.content), [chapter]);
  const progress = bookProgressPercent(chapters, chapterIndex, ratio, wordCounts);

  const showNotice = useCallback((text: string) => {
    window.clearTimeout(noticeTimer.current);
    setNotice(text);
    noticeTimer.current = window.setTimeout(() => setNotice(null), NOTICE_MS);
  }, []);

  const readAloud = useReadAloud(
    chapter.content,
    {
      onChunk: (chunk) => {
        setSpokenParagraph(chunk.paragraphIndex);
        scrollRef.current?.querySelector(`[data-paragraph="${chunk.paragraphIndex}"]`)?.scrollIntoView({ block: "center", behavior: "smooth" });
      },
      onDone: () => setSpokenParagraph(null),
    },
    call,
  );

  // Where the book was left: restored on the first frame, with a notice when it is well into the chapter.
  useEffect(() => {
    if (stored.ratio > 0) {
      const id = requestAnimationFrame(() => {
        if (scrollRef.current) scrollToRatio(scrollRef.current, stored.ratio);
      });
      if (stored.ratio > SAME_SPOT) {
        const percent = Math.round(bookProgressPercent(chapters, clampIndex(stored.chapterIndex, chapters.length), stored.ratio, wordCounts));
        showNotice(`Resumed ${percent}% into “${book.title}”`);
      }
      return () => cancelAnimationFrame(id);
    }
    return undefined;
    // Only when the book opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Saved once on opening, then 350 ms after the last change; a save not yet made is dropped on closing.
  const opened = useRef(false);
  useEffect(() => {
    if (!opened.current) {
      opened.current = true;
      saveBookState(book.id, { chapterIndex, ratio, bookmarks });
      return undefined;
    }
    const timer = window.setTimeout(() => saveBookState(book.id, { chapterIndex, ratio, bookmarks }), READER_SAVE_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [book.id, chapterIndex, ratio, bookmarks]);

  useEffect(() => saveReaderSettings(settings), [settings]);

  useEffect(() => {
    const area = scrollRef.current;
    if (!area || !jump) return;
    scrollToRatio(area, 0);
    if (jump.ratio <= 0) return undefined;
    const id = requestAnimationFrame(() => scrollToRatio(area, jump.ratio));
    return () => cancelAnimationFrame(id);
  }, [jump]);

  const onScroll = () => {
    if (frame.current !== undefined) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = undefined;
      if (scrollRef.current) setRatio(scrollRatioOf(scrollRef.current));
    });
  };

  const goToChapter = useCallback(
    (index: number, at = 0) => {
      setChapterIndex(clampIndex(index, chapters.length));
      setRatio(at);
      setSpokenParagraph(null);
      readAloud.stop();
      setJump((last) => ({ ratio: at, serial: (last?.serial ?? 0) + 1 }));
    },
    [chapters.length, readAloud],
  );

  const toggleBookmark = useCallback(() => {
    // The spot on screen now, also when the last scroll has not been read back yet.
    const area = scrollRef.current;
    const at = area ? scrollRatioOf(area) : ratio;
    setRatio(at);
    const here = { chapterIndex, ratio: at };
    const existing = bookmarks.find((mark) => sameSpot(mark, here));
    if (existing) {
      setBookmarks(bookmarks.filter((mark) => mark !== existing));
      showNotice("Bookmark removed");
    } else {
      const mark: Bookmark = { id: newBookmarkId(), chapterIndex, ratio: at, label: bookmarkLabel(chapter, at), createdAt: new Date().toISOString() };
      setBookmarks([...bookmarks, mark]);
      showNotice("Bookmarked");
    }
  }, [bookmarks, chapter, chapterIndex, ratio, showNotice]);

  const togglePanel = (id: PanelId) => setPanel((open) => (open === id ? null : id));

  const activity = useCallback(() => {
    setToolbarShown(true);
    window.clearTimeout(toolbarTimer.current);
    if (settings.focus) toolbarTimer.current = window.setTimeout(() => setToolbarShown(false), TOOLBAR_HIDE_MS);
  }, [settings.focus]);

  useEffect(() => {
    if (!settings.focus) {
      window.clearTimeout(toolbarTimer.current);
      setToolbarShown(true);
    }
  }, [settings.focus]);

  useEffect(() => {
    const follow = () => setFullScreen(document.fullscreenElement !== null);
    document.addEventListener("fullscreenchange", follow);
    return () => document.removeEventListener("fullscreenchange", follow);
  }, []);

  useEffect(
    () => () => {
      window.clearTimeout(noticeTimer.current);
      window.clearTimeout(toolbarTimer.current);
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    },
    [],
  );

  const toggleFullScreen = () => {
    if (document.fullscreenElement) void document.exitFullscreen().catch(() => undefined);
    else void document.documentElement.requestFullscreen().catch(() => showNotice("Full screen was refused by the window"));
  };

  const setFontSize = (step: number) =>
    setSettings((current) => ({ ...current, fontSize: Math.min(SETTING_RANGES.fontSize.max, Math.max(SETTING_RANGES.fontSize.min, current.fontSize + step)) }));

  // The reader is a dialog over the whole window: its keys come to it, and from an open panel.
  const onKey = (event: { key: string; target: EventTarget | null; preventDefault(): void }) => {
    activity();
    if (event.key === "Escape") {
      event.preventDefault();
      if (panel) setPanel(null);
      else onClose();
      return;
    }
    if (typingInField(event.target)) return;
    const area = scrollRef.current;
    const page = (direction: 1 | -1) => {
      if (!area) return;
      const atEdge = direction > 0 ? area.scrollTop >= scrollRange(area) - 4 : area.scrollTop <= 4;
      if (!atEdge) area.scrollBy({ top: direction * area.clientHeight * 0.85, behavior: "smooth" });
      else if (chapterIndex + direction >= 0 && chapterIndex + direction < chapters.length) goToChapter(chapterIndex + direction);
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
      togglePanel(panelKey);
    } else if (key === "b") toggleBookmark();
    else if (key === "+" || key === "=") setFontSize(1);
    else if (key === "-") setFontSize(-1);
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

  const bookmarked = bookmarks.some((mark) => sameSpot(mark, { chapterIndex, ratio }));
  const speaking = readAloud.status === "speaking";
  const spokenText = readAloud.chunks[readAloud.chunkIndex]?.text ?? "";
  const tool = "relative rounded-md p-2 transition hover:opacity-100";
  const toolStyle = (active: boolean) => ({ color: active ? theme.accent : theme.muted, background: active ? theme.speaking : undefined });
  const family = readerFonts[settings.font].family;
  const showToolbar = toolbarShown || panel !== null;

  return (
    <ModalDialog
      label={book.title}
      onClose={onClose}
      onKeyDown={onKey}
      layerClassName="fixed inset-0 z-50"
      className="relative flex h-full flex-col"
      style={{ background: theme.page, color: theme.text }}
    >
      <div className="contents" onMouseMove={activity} data-reader-theme={settings.theme}>
      <header
        className="absolute inset-x-0 top-0 z-10 flex items-center gap-2 border-b px-3 py-2 transition-[transform,opacity] duration-300"
        style={{
          background: theme.page,
          borderColor: theme.border,
          transform: showToolbar ? "translateY(0)" : "translateY(-100%)",
          opacity: showToolbar ? 1 : 0,
        }}
      >
        <button type="button" onClick={onClose} className="flex items-center gap-1.5 rounded-md px-2 py-1.5 text-sm" style={{ color: theme.muted }} aria-label="Library">
          <ArrowLeft className="h-4 w-4" aria-hidden />
          <span className="hidden sm:inline">Library</span>
        </button>
        <div className="min-w-0 flex-1 px-2">
          <p className="truncate font-semibold" style={{ fontFamily: family }}>
            {book.title}
          </p>
          <p className="truncate text-xs" style={{ color: theme.muted }}>
            {book.author} · Chapter {chapterIndex + 1} of {chapters.length}
          </p>
        </div>
        <button type="button" title="Contents (T)" aria-label="Contents" aria-pressed={panel === "contents"} className={tool} style={toolStyle(panel === "contents")} onClick={() => togglePanel("contents")}>
          <List className="h-5 w-5" aria-hidden />
        </button>
        <button type="button" title="Search (F)" aria-label="Search this book" aria-pressed={panel === "search"} className={tool} style={toolStyle(panel === "search")} onClick={() => togglePanel("search")}>
          <Search className="h-5 w-5" aria-hidden />
        </button>
        <button type="button" title="Bookmark (B)" aria-label={bookmarked ? "Remove bookmark" : "Bookmark this spot"} className={tool} style={toolStyle(bookmarked)} onClick={toggleBookmark}>
          {bookmarked ? <BookmarkCheck className="h-5 w-5" fill="currentColor" aria-hidden /> : <BookmarkIcon className="h-5 w-5" aria-hidden />}
        </button>
        <button
          type="button"
          title="Bookmarks"
          aria-label={bookmarks.length > 0 ? `Bookmarks (${bookmarks.length})` : "Bookmarks"}
          aria-pressed={panel === "bookmarks"}
          className={tool}
          style={toolStyle(panel === "bookmarks")}
          onClick={() => togglePanel("bookmarks")}
        >
          <ListOrdered className="h-5 w-5" aria-hidden />
          {bookmarks.length > 0 ? (
            <span aria-hidden className="absolute -right-0.5 -top-0.5 min-w-[16px] rounded-full px-1 text-[10px] font-semibold leading-4 text-white" style={{ background: theme.accent }}>
              {bookmarks.length}
            </span>
          ) : null}
        </button>
        <button type="button" title="Read aloud (L)" aria-label="Read aloud" aria-pressed={panel === "listen"} className={tool} style={toolStyle(panel === "listen" || speaking)} onClick={() => togglePanel("listen")}>
          <Volume2 className="h-5 w-5" aria-hidden />
        </button>
        <button type="button" title="Reading settings" aria-label="Reading settings" aria-pressed={panel === "settings"} className={tool} style={toolStyle(panel === "settings")} onClick={() => togglePanel("settings")}>
          <Settings2 className="h-5 w-5" aria-hidden />
        </button>
        <button type="button" title={fullScreen ? "Leave full screen" : "Full screen"} aria-label={fullScreen ? "Leave full screen" : "Full screen"} className={`${tool} hidden md:block`} style={toolStyle(false)} onClick={toggleFullScreen}>
          {fullScreen ? <Minimize className="h-5 w-5" aria-hidden /> : <Maximize className="h-5 w-5" aria-hidden />}
        </button>
        <span className="hidden w-12 text-right text-xs tabular-nums md:block" style={{ color: theme.muted }}>
          {Math.round(progress)}%
        </span>
      </header>

      <div
        ref={scrollRef}
        onScroll={onScroll}
        data-reader-page
        className={`flex-1 overflow-y-auto scroll-smooth px-6 pb-16 pt-24 [scrollbar-width:thin] ${panel ? "min-[1180px]:pr-[454px]" : ""}`}
      >
        <article className="mx-auto" style={{ maxWidth: settings.measure, fontFamily: family }}>
          <h1 className="mb-10 text-center text-3xl font-semibold leading-tight">{chapter.title}</h1>
          {paragraphs.map((paragraph, position) => (
            <p
              key={`${chapterIndex}:${paragraph.index}`}
              data-paragraph={paragraph.index}
              className={`mb-[1em] whitespace-pre-line rounded-sm transition-colors ${position === 0 ? "first-letter:float-left first-letter:mr-2 first-letter:mt-1 first-letter:text-[3.15em] first-letter:font-semibold first-letter:leading-[0.85]" : "clear-left"}`}
              style={{
                fontSize: settings.fontSize,
                lineHeight: settings.lineHeight,
                background: spokenParagraph === paragraph.index ? theme.speaking : undefined,
              }}
            >
              <Highlighted text={paragraph.text} query={query} theme={theme} />
            </p>
          ))}
          <nav className="mt-12 flex items-center justify-between border-t pt-6 text-sm" style={{ borderColor: theme.border, color: theme.muted }}>
            <button type="button" disabled={chapterIndex === 0} onClick={() => goToChapter(chapterIndex - 1)} className="rounded-md px-3 py-1.5 disabled:opacity-30">
              Previous
            </button>
            <span>{Math.round(progress)}% of the book</span>
            <button type="button" disabled={chapterIndex >= chapters.length - 1} onClick={() => goToChapter(chapterIndex + 1)} className="rounded-md px-3 py-1.5 disabled:opacity-30">
              Next
            </button>
          </nav>
        </article>
      </div>

      <div aria-hidden className="absolute inset-x-0 bottom-0 h-[3px]" style={{ background: theme.border }}>
        <div className="h-full" style={{ width: `${progress}%`, background: theme.accent }} />
      </div>

      {notice ? (
        <div role="status" className="absolute bottom-6 left-1/2 z-[70] -translate-x-1/2 rounded-full border px-4 py-1.5 text-sm shadow" style={{ background: theme.panel, borderColor: theme.border }}>
          {notice}
        </div>
      ) : null}

      {panel ? (
        <ReaderPanel title={PANEL_TITLES[panel]} theme={theme} onClose={() => setPanel(null)} onKeyDown={onKey}>
          {panel === "contents" ? (
            <ContentsPanel
              chapters={chapters}
              wordCounts={wordCounts}
              current={chapterIndex}
              theme={theme}
              onChoose={(index) => {
                goToChapter(index);
                setPanel(null);
              }}
            />
          ) : panel === "search" ? (
            <SearchPanel
              chapters={chapters}
              query={query}
              theme={theme}
              onQuery={setQuery}
              onChoose={(hit) => {
                goToChapter(hit.chapterIndex, hit.ratio);
                setPanel(null);
              }}
            />
          ) : panel === "bookmarks" ? (
            <BookmarksPanel
              bookmarks={bookmarks}
              chapters={chapters}
              theme={theme}
              onChoose={(mark) => {
                goToChapter(mark.chapterIndex, mark.ratio);
                setPanel(null);
              }}
              onRemove={(mark) => {
                setBookmarks((marks) => marks.filter((entry) => entry.id !== mark.id));
                showNotice("Bookmark removed");
              }}
            />
          ) : panel === "settings" ? (
            <SettingsPanel settings={settings} theme={theme} onChange={setSettings} />
          ) : (
            <ReadAloudPanel theme={theme} model={readAloud} spokenText={spokenText} chapterTitle={chapter.title} />
          )}
        </ReaderPanel>
      ) : null}
      </div>
    </ModalDialog>
  );
}
