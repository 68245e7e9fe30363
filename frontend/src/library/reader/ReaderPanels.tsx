// The reader's side panels, one open at a time: the contents, search in the
// book, the bookmarks, the reading settings and read-aloud. A choice in the
// first three goes there and closes the panel.
import type { KeyboardEvent } from "react";
import { ReadAloudPanel } from "../speech/ReadAloudPanel";
import { BookmarksPanel } from "./BookmarksPanel";
import { ContentsPanel } from "./ContentsPanel";
import { ReaderPanel } from "./ReaderPanel";
import { SearchPanel } from "./SearchPanel";
import { SettingsPanel } from "./SettingsPanel";
import type { OpenBookState, PanelId } from "./useOpenBook";

const PANEL_TITLES: Record<PanelId, string> = {
  contents: "Contents",
  search: "Search this book",
  bookmarks: "Bookmarks",
  settings: "Reading settings",
  listen: "Read aloud",
};

export function ReaderPanels({
  reader,
  panel,
  onKey,
}: {
  reader: OpenBookState;
  panel: PanelId;
  onKey(event: KeyboardEvent<HTMLDivElement>): void;
}) {
  const { chapters, theme, goToChapter, setPanel, readAloud } = reader;
  return (
    <ReaderPanel title={PANEL_TITLES[panel]} theme={theme} onClose={() => setPanel(null)} onKeyDown={onKey}>
      {panel === "contents" ? (
        <ContentsPanel
          chapters={chapters}
          wordCounts={reader.wordCounts}
          current={reader.chapterIndex}
          theme={theme}
          onChoose={(index) => {
            goToChapter(index);
            setPanel(null);
          }}
        />
      ) : panel === "search" ? (
        <SearchPanel
          chapters={chapters}
          query={reader.query}
          theme={theme}
          onQuery={reader.setQuery}
          onChoose={(hit) => {
            goToChapter(hit.chapterIndex, hit.ratio);
            setPanel(null);
          }}
        />
      ) : panel === "bookmarks" ? (
        <BookmarksPanel
          bookmarks={reader.bookmarks}
          chapters={chapters}
          theme={theme}
          onChoose={(mark) => {
            goToChapter(mark.chapterIndex, mark.ratio);
            setPanel(null);
          }}
          onRemove={(mark) => {
            reader.setBookmarks((marks) => marks.filter((entry) => entry.id !== mark.id));
            reader.showNotice("Bookmark removed");
          }}
        />
      ) : panel === "settings" ? (
        <SettingsPanel settings={reader.settings} theme={theme} onChange={reader.setSettings} />
      ) : (
        <ReadAloudPanel
          theme={theme}
          model={readAloud}
          spokenText={readAloud.chunks[readAloud.chunkIndex]?.text ?? ""}
          chapterTitle={reader.chapter.title}
        />
      )}
    </ReaderPanel>
  );
}
