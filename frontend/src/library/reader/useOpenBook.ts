// The state of a book open in the reader: the chapter and the spot in it, the
// bookmarks, the reading settings, the open panel, the search and the
// paragraph being read aloud. Where the book was left is restored when it
// opens and saved as the person reads; the settings are saved as they change.
import {
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type RefObject,
  type SetStateAction,
} from "react";
import type { Invoke } from "../../backend/invoke";
import type { LibraryBook, LibraryChapter } from "../../backend/records";
import { useReadAloud, type ReadAloudModel } from "../speech/useReadAloud";
import { wordCount } from "../text";
import {
  bookmarkLabel,
  bookProgressPercent,
  chapterDirection,
  chapterParagraphs,
  clampIndex,
  marksHeadings,
  readableChapters,
  spokenText,
  SAME_SPOT,
  sameSpot,
  type Paragraph,
} from "./bookText";
import { readerFonts, readerThemes, type ReaderTheme } from "./readerLooks";
import { loadReaderSettings, type ReaderSettings, saveReaderSettings, SETTING_RANGES } from "./readerSettings";
import { type Bookmark, loadBookState, newBookmarkId, saveBookState } from "./readingState";
import { useReaderChrome, type ReaderChrome } from "./useReaderChrome";

export const READER_SAVE_DELAY_MS = 350;

/** The reader's side panels; one is open at a time. */
export type PanelId = "contents" | "search" | "bookmarks" | "settings" | "listen";

/** How far the page scrolls, in pixels. */
export function scrollRange(area: HTMLElement): number {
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

export interface OpenBookState extends ReaderChrome {
  book: LibraryBook;
  chapters: LibraryChapter[];
  wordCounts: number[];
  chapterIndex: number;
  chapter: LibraryChapter;
  paragraphs: Paragraph[];
  /** The direction the chapter is laid out in, as its text and its file declare it. */
  direction: "ltr" | "rtl";
  /** How far into the book, in percent. */
  progress: number;
  bookmarks: Bookmark[];
  setBookmarks: Dispatch<SetStateAction<Bookmark[]>>;
  /** Whether the spot on screen is bookmarked. */
  bookmarked: boolean;
  settings: ReaderSettings;
  setSettings: Dispatch<SetStateAction<ReaderSettings>>;
  theme: ReaderTheme;
  /** The font family of the reading column. */
  family: string;
  panel: PanelId | null;
  setPanel(panel: PanelId | null): void;
  togglePanel(id: PanelId): void;
  query: string;
  setQuery(query: string): void;
  readAloud: ReadAloudModel;
  spokenParagraph: number | null;
  scrollRef: RefObject<HTMLDivElement>;
  onScroll(): void;
  goToChapter(index: number, at?: number): void;
  toggleBookmark(): void;
  /** One step of the type size, larger (1) or smaller (-1), within its range. */
  setFontSize(step: number): void;
}

export function useOpenBook(book: LibraryBook, call?: Invoke): OpenBookState {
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
  const [jump, setJump] = useState<{ ratio: number; serial: number } | null>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const frame = useRef<number | undefined>(undefined);
  const chrome = useReaderChrome(settings.focus);
  const { showNotice } = chrome;

  const chapter = chapters[chapterIndex] ?? chapters[0]!;
  const headings = marksHeadings(book);
  const paragraphs = useMemo(() => chapterParagraphs(chapter.content, headings), [chapter, headings]);
  const spoken = useMemo(() => spokenText(chapter.content, headings), [chapter, headings]);

  const readAloud = useReadAloud(
    spoken,
    {
      onChunk: (chunk) => {
        setSpokenParagraph(chunk.paragraphIndex);
        scrollRef.current
          ?.querySelector(`[data-paragraph="${chunk.paragraphIndex}"]`)
          ?.scrollIntoView({ block: "center", behavior: "smooth" });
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
        const percent = Math.round(
          bookProgressPercent(chapters, clampIndex(stored.chapterIndex, chapters.length), stored.ratio, wordCounts),
        );
        showNotice(`Resumed ${percent}% into “${book.title}”`);
      }
      return () => cancelAnimationFrame(id);
    }
    return undefined;
    // Only when the book opens.
  }, []);

  // Saved once on opening, then 350 ms after the last change; a save not yet made is dropped on closing.
  const opened = useRef(false);
  useEffect(() => {
    if (!opened.current) {
      opened.current = true;
      saveBookState(book.id, { chapterIndex, ratio, bookmarks });
      return undefined;
    }
    const timer = window.setTimeout(
      () => saveBookState(book.id, { chapterIndex, ratio, bookmarks }),
      READER_SAVE_DELAY_MS,
    );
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

  useEffect(
    () => () => {
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    },
    [],
  );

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
      const mark: Bookmark = {
        id: newBookmarkId(),
        chapterIndex,
        ratio: at,
        label: bookmarkLabel(chapter, at),
        createdAt: new Date().toISOString(),
      };
      setBookmarks([...bookmarks, mark]);
      showNotice("Bookmarked");
    }
  }, [bookmarks, chapter, chapterIndex, ratio, showNotice]);

  return {
    ...chrome,
    book,
    chapters,
    wordCounts,
    chapterIndex,
    chapter,
    paragraphs,
    direction: chapterDirection(chapter.content),
    progress: bookProgressPercent(chapters, chapterIndex, ratio, wordCounts),
    bookmarks,
    setBookmarks,
    bookmarked: bookmarks.some((mark) => sameSpot(mark, { chapterIndex, ratio })),
    settings,
    setSettings,
    theme: readerThemes[settings.theme],
    family: readerFonts[settings.font].family,
    panel,
    setPanel,
    togglePanel: (id) => setPanel((open) => (open === id ? null : id)),
    query,
    setQuery,
    readAloud,
    spokenParagraph,
    scrollRef,
    onScroll,
    goToChapter,
    toggleBookmark,
    setFontSize: (step) =>
      setSettings((current) => ({
        ...current,
        fontSize: Math.min(SETTING_RANGES.fontSize.max, Math.max(SETTING_RANGES.fontSize.min, current.fontSize + step)),
      })),
  };
}
