// The book's bookmarks in reading order.
import { Trash2 } from "lucide-react";
import type { LibraryChapter } from "../../backend/records";
import type { ReaderTheme } from "./readerLooks";
import type { Bookmark } from "./readingState";
import { formatLocalDate } from "../../text/localDates";

interface BookmarksPanelProps {
  bookmarks: readonly Bookmark[];
  chapters: readonly LibraryChapter[];
  theme: ReaderTheme;
  onChoose(mark: Bookmark): void;
  onRemove(mark: Bookmark): void;
}

function shortDate(iso: string): string {
  return formatLocalDate(iso, "shortMonthDay");
}

export function BookmarksPanel({ bookmarks, chapters, theme, onChoose, onRemove }: BookmarksPanelProps) {
  if (bookmarks.length === 0) {
    return (
      <p className="text-sm" style={{ color: theme.muted }}>
        No bookmarks yet. Press the ribbon while reading, or{" "}
        <kbd className="rounded border px-1.5 py-0.5 font-mono text-xs" style={{ borderColor: theme.border }}>
          B
        </kbd>
        .
      </p>
    );
  }
  const ordered = [...bookmarks].sort((a, b) => a.chapterIndex - b.chapterIndex || a.ratio - b.ratio);
  return (
    <ul className="flex flex-col gap-2">
      {ordered.map((mark) => {
        const date = shortDate(mark.createdAt);
        return (
          <li
            key={mark.id}
            className="flex items-start gap-2 rounded-md border px-3 py-2"
            style={{ borderColor: theme.border }}
          >
            <button
              type="button"
              onClick={() => onChoose(mark)}
              className="min-w-0 flex-1 text-left text-sm hover:opacity-80"
            >
              <span className="block leading-snug">{mark.label}</span>
              <span className="mt-1 block text-xs" style={{ color: theme.muted }}>
                {chapters[mark.chapterIndex]?.title ?? `Chapter ${mark.chapterIndex + 1}`}
                {date ? ` · ${date}` : ""}
              </span>
            </button>
            <button
              type="button"
              aria-label="Remove bookmark"
              title="Remove bookmark"
              onClick={() => onRemove(mark)}
              className="rounded p-1 opacity-60 hover:opacity-100"
            >
              <Trash2 className="h-4 w-4" aria-hidden />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
