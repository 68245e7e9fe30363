// Search within the book: the hit chapters with their excerpts.
import { useMemo } from "react";
import type { LibraryChapter } from "../../backend/records";
import { countPhrase } from "../text";
import { type BookSearchHit, MIN_QUERY, searchBook } from "./bookSearch";
import { Highlighted } from "./Highlighted";
import type { ReaderTheme } from "./readerLooks";

interface SearchPanelProps {
  chapters: readonly LibraryChapter[];
  query: string;
  theme: ReaderTheme;
  onQuery(query: string): void;
  onChoose(hit: BookSearchHit): void;
}

export function SearchPanel({ chapters, query, theme, onQuery, onChoose }: SearchPanelProps) {
  const hits = useMemo(() => searchBook(chapters, query), [chapters, query]);
  const short = query.trim().length < MIN_QUERY;
  return (
    <div className="flex flex-col gap-3">
      <input
        autoFocus
        type="search"
        aria-label="Search this book"
        placeholder="A word or a phrase"
        value={query}
        onChange={(event) => onQuery(event.target.value)}
        className="rounded-md border px-3 py-2 text-sm outline-none"
        style={{ borderColor: theme.border, background: theme.page, color: theme.text }}
      />
      <p className="text-sm" style={{ color: theme.muted }} role="status">
        {short
          ? "Type at least two characters."
          : hits.length === 0
            ? "No matches in this book."
            : `${countPhrase(hits.length, "chapter")} ${hits.length === 1 ? "matches" : "match"}`}
      </p>
      <ul className="flex flex-col gap-2">
        {hits.map((hit) => (
          <li key={hit.chapterIndex}>
            <button
              type="button"
              onClick={() => onChoose(hit)}
              className="w-full rounded-md border px-3 py-2 text-left text-sm hover:opacity-80"
              style={{ borderColor: theme.border }}
            >
              <span className="flex items-baseline justify-between gap-2">
                <span className="font-semibold" style={{ color: theme.accent }}>
                  {hit.chapterTitle}
                </span>
                <span className="shrink-0 text-xs" style={{ color: theme.muted }}>
                  {countPhrase(hit.occurrences, "hit")}
                </span>
              </span>
              <span className="mt-1 block leading-relaxed">
                <Highlighted text={hit.excerpt} query={query} theme={theme} />
              </span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
