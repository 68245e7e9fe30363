// The page of the reader: the chapter in its reading column, the paragraph
// being read aloud marked and the search's matches lit, with Previous and Next
// at its foot. The reading area takes the keys when the book opens, so Space,
// the arrows, Home and End scroll it as in any reader (the reader's own keys
// are heard by the dialog around it); it is named by the book. The page
// carries the book's declared language, a chapter its own where it differs.
import { useLayoutEffect, useMemo } from "react";
import { chapterLanguage, loadBookLanguages } from "./bookLanguages";
import { takesDropCapital } from "./bookText";
import { Highlighted } from "./Highlighted";
import type { OpenBookState } from "./useOpenBook";

const DROP_CAPITAL =
  "first-letter:float-left first-letter:mr-2 first-letter:mt-1 first-letter:text-[3.15em] first-letter:font-semibold first-letter:leading-[0.85]";

/** A heading's size against the text's. */
const HEADING_SCALE = { h2: 1.45, h3: 1.25, h4: 1.12, h5: 1.05, h6: 1 } as const;

export function ReaderChapter({ reader }: { reader: OpenBookState }) {
  const { settings, theme, chapter, chapterIndex, chapters, progress, goToChapter } = reader;
  const languages = useMemo(() => loadBookLanguages(reader.book.id), [reader.book.id]);
  // Before the dialog's own effect, which then leaves the focus where it is.
  useLayoutEffect(() => {
    reader.scrollRef.current?.focus({ preventScroll: true });
  }, [reader.scrollRef]);
  return (
    <div
      ref={reader.scrollRef}
      onScroll={reader.onScroll}
      role="region"
      aria-label={reader.book.title}
      lang={languages?.language || undefined}
      tabIndex={0}
      data-reader-page
      className={`flex-1 overflow-y-auto scroll-smooth px-6 pb-16 pt-24 [scrollbar-width:thin] ${reader.panel ? "min-[1180px]:pr-[454px]" : ""}`}
    >
      <article
        className="mx-auto"
        dir={reader.direction}
        lang={chapterLanguage(languages, chapter.order)}
        style={{ maxWidth: settings.measure, fontFamily: reader.family }}
      >
        <h1 dir="auto" className="mb-10 text-center text-3xl font-semibold leading-tight">
          {chapter.title}
        </h1>
        {reader.paragraphs.map((paragraph, position) => {
          const marked = reader.spokenParagraph === paragraph.index ? theme.speaking : undefined;
          const text = <Highlighted text={paragraph.text} query={reader.query} theme={theme} />;
          const key = `${chapterIndex}:${paragraph.index}`;
          if (paragraph.heading > 0) {
            // The book's headings keep their levels; the chapter's title is the page's one first-level heading.
            const Heading = `h${Math.max(2, paragraph.heading)}` as keyof typeof HEADING_SCALE;
            return (
              <Heading
                key={key}
                dir="auto"
                data-paragraph={paragraph.index}
                className="clear-both mb-[0.8em] mt-[1.4em] rounded-sm font-semibold leading-snug"
                style={{ fontSize: settings.fontSize * HEADING_SCALE[Heading], background: marked }}
              >
                {text}
              </Heading>
            );
          }
          const dropCapital = position === 0 && takesDropCapital(paragraph.text);
          return (
            <p
              key={key}
              dir="auto"
              data-paragraph={paragraph.index}
              className={`mb-[1em] whitespace-pre-line rounded-sm transition-colors ${dropCapital ? DROP_CAPITAL : "clear-left"}`}
              style={{ fontSize: settings.fontSize, lineHeight: settings.lineHeight, background: marked }}
            >
              {text}
            </p>
          );
        })}
        <nav
          className="mt-12 flex items-center justify-between border-t pt-6 text-sm"
          style={{ borderColor: theme.border, color: theme.muted }}
        >
          <button
            type="button"
            disabled={chapterIndex === 0}
            onClick={() => goToChapter(chapterIndex - 1)}
            className="rounded-md px-3 py-1.5 disabled:opacity-30"
          >
            Previous
          </button>
          <span>{Math.round(progress)}% of the book</span>
          <button
            type="button"
            disabled={chapterIndex >= chapters.length - 1}
            onClick={() => goToChapter(chapterIndex + 1)}
            className="rounded-md px-3 py-1.5 disabled:opacity-30"
          >
            Next
          </button>
        </nav>
      </article>
    </div>
  );
}
