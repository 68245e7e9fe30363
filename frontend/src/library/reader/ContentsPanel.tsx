// The book's chapters with their estimated pages.
import type { LibraryChapter } from "../../backend/records";
import { WORDS_PER_PAGE } from "../text";
import type { ReaderTheme } from "./readerLooks";

interface ContentsPanelProps {
  chapters: readonly LibraryChapter[];
  wordCounts: readonly number[];
  current: number;
  theme: ReaderTheme;
  onChoose(index: number): void;
}

export function ContentsPanel({ chapters, wordCounts, current, theme, onChoose }: ContentsPanelProps) {
  return (
    <ol className="flex flex-col gap-0.5">
      {chapters.map((chapter, index) => {
        const here = index === current;
        return (
          <li key={index}>
            <button
              type="button"
              aria-current={here ? "true" : undefined}
              onClick={() => onChoose(index)}
              className="flex w-full items-baseline gap-3 rounded-md px-3 py-2 text-left text-sm transition hover:opacity-80"
              style={here ? { color: theme.accent, background: theme.speaking } : undefined}
            >
              <span className="w-8 shrink-0 text-right tabular-nums" style={{ color: theme.muted }}>
                {index + 1}
              </span>
              <span className="min-w-0 flex-1 break-words">{chapter.title}</span>
              <span className="shrink-0 text-xs tabular-nums" style={{ color: theme.muted }}>
                {Math.max(1, Math.round((wordCounts[index] ?? 0) / WORDS_PER_PAGE))}p
              </span>
            </button>
          </li>
        );
      })}
    </ol>
  );
}
