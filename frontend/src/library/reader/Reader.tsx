// One book full-window, chapter by chapter, in a typeset reading column:
// the contents, search in the book, bookmarks, the reading settings and
// read-aloud, keyboard control, and where the book was left, remembered.
import { useMemo } from "react";
import type { Invoke } from "../../backend/invoke";
import { ModalDialog } from "../../ui/ModalDialog";
import type { LibraryBook } from "../../backend/records";
import { readableChapters } from "./bookText";
import { readerThemes } from "./readerLooks";
import { ReaderChapter } from "./ReaderChapter";
import { ReaderPanels } from "./ReaderPanels";
import { ReaderToolbar } from "./ReaderToolbar";
import { useOpenBook } from "./useOpenBook";
import { useReaderKeys } from "./useReaderKeys";

export { READER_SAVE_DELAY_MS } from "./useOpenBook";

interface ReaderProps {
  book: LibraryBook;
  onClose(): void;
  call?: Invoke;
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
        <button
          type="button"
          onClick={props.onClose}
          className="rounded-md px-4 py-2 text-white"
          style={{ background: paper.accent }}
        >
          Back to the library
        </button>
      </ModalDialog>
    );
  }
  return <OpenBook {...props} />;
}

function OpenBook({ book, onClose, call }: ReaderProps) {
  const reader = useOpenBook(book, call);
  const onKey = useReaderKeys(reader, onClose);
  const { theme, settings, progress, notice, panel } = reader;

  return (
    <ModalDialog
      label={book.title}
      onClose={onClose}
      onKeyDown={onKey}
      layerClassName="fixed inset-0 z-50"
      className="relative flex h-full flex-col"
      style={{ background: theme.page, color: theme.text }}
    >
      <div className="contents" onMouseMove={reader.activity} data-reader-theme={settings.theme}>
        <ReaderToolbar reader={reader} onClose={onClose} />
        <ReaderChapter reader={reader} />

        <div aria-hidden className="absolute inset-x-0 bottom-0 h-[3px]" style={{ background: theme.border }}>
          <div className="h-full" style={{ width: `${progress}%`, background: theme.accent }} />
        </div>

        {notice ? (
          <div
            role="status"
            className="absolute bottom-6 left-1/2 z-[70] -translate-x-1/2 rounded-full border px-4 py-1.5 text-sm shadow"
            style={{ background: theme.panel, borderColor: theme.border }}
          >
            {notice}
          </div>
        ) : null}

        {panel ? <ReaderPanels reader={reader} panel={panel} onKey={onKey} /> : null}
      </div>
    </ModalDialog>
  );
}
