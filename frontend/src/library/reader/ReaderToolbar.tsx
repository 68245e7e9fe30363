// The reader's toolbar over the page: back to the library, the book and
// chapter, the panels' buttons, the bookmark, full screen and the progress.
// In focus mode it slides away while the person reads.
import {
  ArrowLeft,
  Bookmark as BookmarkIcon,
  BookmarkCheck,
  List,
  Maximize,
  Minimize,
  Search,
  Settings2,
  Volume2,
  ListOrdered,
} from "lucide-react";
import type { OpenBookState } from "./useOpenBook";

export function ReaderToolbar({ reader, onClose }: { reader: OpenBookState; onClose(): void }) {
  const { book, theme, panel, bookmarks, bookmarked, fullScreen, togglePanel } = reader;
  const speaking = reader.readAloud.status === "speaking";
  const tool = "relative rounded-md p-2 transition hover:opacity-100";
  const toolStyle = (active: boolean) => ({
    color: active ? theme.accent : theme.muted,
    background: active ? theme.speaking : undefined,
  });
  const showToolbar = reader.toolbarShown || panel !== null;
  return (
    <header
      className="absolute inset-x-0 top-0 z-10 flex items-center gap-2 border-b px-3 py-2 transition-[transform,opacity] duration-300"
      style={{
        background: theme.page,
        borderColor: theme.border,
        transform: showToolbar ? "translateY(0)" : "translateY(-100%)",
        opacity: showToolbar ? 1 : 0,
      }}
    >
      <button
        type="button"
        onClick={onClose}
        className="flex items-center gap-1.5 rounded-md px-2 py-1.5 text-sm"
        style={{ color: theme.muted }}
        aria-label="Library"
      >
        <ArrowLeft className="h-4 w-4" aria-hidden />
        <span className="hidden sm:inline">Library</span>
      </button>
      <div className="min-w-0 flex-1 px-2">
        <p className="truncate font-semibold" style={{ fontFamily: reader.family }}>
          {book.title}
        </p>
        <p className="truncate text-xs" style={{ color: theme.muted }}>
          {book.author} · Chapter {reader.chapterIndex + 1} of {reader.chapters.length}
        </p>
      </div>
      <button
        type="button"
        title="Contents (T)"
        aria-label="Contents"
        aria-pressed={panel === "contents"}
        className={tool}
        style={toolStyle(panel === "contents")}
        onClick={() => togglePanel("contents")}
      >
        <List className="h-5 w-5" aria-hidden />
      </button>
      <button
        type="button"
        title="Search (F)"
        aria-label="Search this book"
        aria-pressed={panel === "search"}
        className={tool}
        style={toolStyle(panel === "search")}
        onClick={() => togglePanel("search")}
      >
        <Search className="h-5 w-5" aria-hidden />
      </button>
      <button
        type="button"
        title="Bookmark (B)"
        aria-label={bookmarked ? "Remove bookmark" : "Bookmark this spot"}
        className={tool}
        style={toolStyle(bookmarked)}
        onClick={reader.toggleBookmark}
      >
        {bookmarked ? (
          <BookmarkCheck className="h-5 w-5" fill="currentColor" aria-hidden />
        ) : (
          <BookmarkIcon className="h-5 w-5" aria-hidden />
        )}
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
          <span
            aria-hidden
            className="absolute -right-0.5 -top-0.5 min-w-[16px] rounded-full px-1 text-[10px] font-semibold leading-4 text-white"
            style={{ background: theme.accent }}
          >
            {bookmarks.length}
          </span>
        ) : null}
      </button>
      <button
        type="button"
        title="Read aloud (L)"
        aria-label="Read aloud"
        aria-pressed={panel === "listen"}
        className={tool}
        style={toolStyle(panel === "listen" || speaking)}
        onClick={() => togglePanel("listen")}
      >
        <Volume2 className="h-5 w-5" aria-hidden />
      </button>
      <button
        type="button"
        title="Reading settings"
        aria-label="Reading settings"
        aria-pressed={panel === "settings"}
        className={tool}
        style={toolStyle(panel === "settings")}
        onClick={() => togglePanel("settings")}
      >
        <Settings2 className="h-5 w-5" aria-hidden />
      </button>
      <button
        type="button"
        title={fullScreen ? "Leave full screen" : "Full screen"}
        aria-label={fullScreen ? "Leave full screen" : "Full screen"}
        className={`${tool} hidden md:block`}
        style={toolStyle(false)}
        onClick={reader.toggleFullScreen}
      >
        {fullScreen ? <Minimize className="h-5 w-5" aria-hidden /> : <Maximize className="h-5 w-5" aria-hidden />}
      </button>
      <span className="hidden w-12 text-right text-xs tabular-nums md:block" style={{ color: theme.muted }}>
        {Math.round(reader.progress)}%
      </span>
    </header>
  );
}
