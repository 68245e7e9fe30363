// The book creator: a book or a journal written page by page and stored as
// one note (a "heading1" block a page, a "text" block a paragraph).
import { BookOpenText, Download, Save, Settings } from "lucide-react";
import { useState } from "react";
import { cn } from "../../text/cn";
import { Button } from "../../ui/Button";
import { offerDownload } from "../../webView/offerDownload";
import { BOOK_WRITING_TIPS, bookOutlines } from "./bookOutlines";
import { bookFileName, bookMarkdown } from "./bookExport";
import type { BookSettings } from "./bookSettings";
import { BookDetailsForm } from "./BookDetailsForm";
import { BookPreview } from "./BookPreview";
import { BookSidePanel } from "./BookSidePanel";
import { ChapterEditor } from "./ChapterEditor";
import { FormattingView } from "./FormattingView";
import { journalGroupTips } from "./journalGroups";
import { journalMethodsById } from "./journalMethods";
import { SettingsDialog } from "./SettingsDialog";
import { TemplateChooser } from "./TemplateChooser";
import { useBookCreator, type BookView } from "./useBookCreator";

const TABS: readonly { view: BookView; label: string }[] = [
  { view: "overview", label: "Overview" },
  { view: "chapters", label: "Chapters" },
  { view: "templates", label: "Templates" },
  { view: "formatting", label: "Formatting" },
  { view: "preview", label: "Preview" },
];

const HEADER_BUTTON =
  "flex items-center gap-1.5 rounded-md border border-white/10 px-3 py-1.5 text-sm transition hover:border-white/30 disabled:opacity-40";

export function BookCreatorScreen() {
  const book = useBookCreator();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const { settings } = book;
  const change = (next: Partial<BookSettings>) => book.setSettings((s) => ({ ...s, ...next }));
  const blankTitle = settings.title.trim() === "";
  const tips = book.journalMode
    ? (journalGroupTips[journalMethodsById.get(book.templateId)?.category ?? ""] ?? [])
    : BOOK_WRITING_TIPS;

  const exportBook = () =>
    offerDownload(
      new Blob([bookMarkdown(settings, book.pages)], { type: "text/markdown" }),
      bookFileName(settings.title),
    );

  return (
    <div className="flex h-full min-h-0 flex-col">
      <header className="flex items-center justify-between gap-4 border-b border-white/10 px-6 py-4">
        <div className="flex min-w-0 items-center gap-3">
          <span className="rounded-lg bg-gradient-primary p-2 text-white shadow-glow-blue">
            <BookOpenText className="h-6 w-6" aria-hidden />
          </span>
          <div className="min-w-0">
            <h1 className="text-xl font-bold">Book Creator</h1>
            <p className="truncate text-sm text-muted-foreground">{settings.title || "Create your masterpiece"}</p>
          </div>
        </div>
        <div className="flex shrink-0 gap-2">
          <button type="button" onClick={() => setSettingsOpen(true)} className={HEADER_BUTTON}>
            <Settings className="h-4 w-4" aria-hidden />
            Settings
          </button>
          <Button
            look="primary"
            disabled={book.saving || blankTitle}
            onClick={() => void book.save()}
            className="flex items-center gap-1.5 border border-transparent transition hover:border-white/30 disabled:opacity-40"
          >
            <Save className="h-4 w-4" aria-hidden />
            {book.saving ? "Saving..." : "Save"}
          </Button>
          <button type="button" disabled={blankTitle} onClick={exportBook} className={HEADER_BUTTON}>
            <Download className="h-4 w-4" aria-hidden />
            Export
          </button>
        </div>
      </header>
      <div className="flex min-h-0 flex-1">
        <BookSidePanel book={book} />
        <div className="flex min-w-0 flex-1 flex-col">
          <nav role="tablist" aria-label="Book views" className="flex gap-1 border-b border-white/10 px-6">
            {TABS.map((tab) => (
              <button
                key={tab.view}
                type="button"
                role="tab"
                aria-selected={book.view === tab.view}
                onClick={() => book.setView(tab.view)}
                className={cn(
                  "border-b-2 px-3 py-2 text-sm",
                  book.view === tab.view
                    ? "border-electric-blue text-foreground"
                    : "border-transparent text-muted-foreground hover:text-foreground",
                )}
              >
                {tab.label}
              </button>
            ))}
          </nav>
          <div className="min-h-0 flex-1 overflow-y-auto p-6">
            {book.view === "overview" ? (
              <BookDetailsForm settings={settings} onChange={(key, value) => change({ [key]: value })} />
            ) : null}
            {book.view === "chapters" ? (
              <ChapterEditor
                page={book.selectedPage}
                fontFamily={settings.fontFamily}
                tips={tips}
                onRename={book.rename}
                onEdit={book.editText}
                onAddAfter={() => book.addAfter(book.selected)}
              />
            ) : null}
            {book.view === "templates" ? (
              <TemplateChooser
                currentTemplate={book.templateId}
                bookTemplates={bookOutlines}
                journals={book.journals}
                onOpenJournal={(id) => void book.openJournal(id)}
                onSelect={book.chooseTemplate}
                onBack={() => book.setView(book.pages.length > 0 ? "chapters" : "overview")}
              />
            ) : null}
            {book.view === "formatting" ? <FormattingView settings={settings} onChange={change} /> : null}
            {book.view === "preview" ? <BookPreview settings={settings} page={book.selectedPage} /> : null}
          </div>
        </div>
      </div>
      {settingsOpen ? (
        <SettingsDialog settings={settings} onChange={change} onClose={() => setSettingsOpen(false)} />
      ) : null}
    </div>
  );
}
