// The book creator's side panel: the template, the journal date, the list of
// pages and the totals.
import { Plus, Trash2 } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { bookTemplatesById } from "./bookOutlines";
import { estimatedPages } from "./bookPages";
import { journalMethodsById } from "./journalMethods";
import { JournalDatePanel } from "./JournalDatePanel";
import type { BookCreator } from "./useBookCreator";
import { Button } from "../../ui/Button";

function templateLabel(templateId: string): { name: string; description: string } {
  return (
    journalMethodsById.get(templateId) ??
    bookTemplatesById.get(templateId) ?? { name: "Untitled", description: "Choose a journal or book template" }
  );
}

function rowMark(title: string): string {
  if (title.startsWith("Part")) return "bg-warmorange/20 text-warmorange";
  if (title.startsWith("Chapter")) return "bg-electric-blue/20 text-electric-blue";
  return "bg-emerald/20 text-emerald";
}

export function BookSidePanel({ book }: { book: BookCreator }) {
  const template = templateLabel(book.templateId);
  return (
    <aside className="flex w-72 shrink-0 flex-col gap-4 overflow-hidden border-r border-white/10 p-4">
      <div className="flex flex-col gap-2">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">Template</h3>
        <button
          type="button"
          onClick={() => book.setView("templates")}
          className="glass-card flex flex-col gap-0.5 rounded-lg border border-white/10 p-3 text-left transition hover:border-electric-blue/50"
        >
          <span className="text-sm font-semibold">{template.name}</span>
          <span className="line-clamp-2 text-xs text-muted-foreground">{template.description}</span>
        </button>
        <button
          type="button"
          onClick={() => book.setView("templates")}
          className="w-fit text-xs text-electric-blue hover:underline"
        >
          Browse all
        </button>
      </div>

      {book.journalMode && book.pages.length > 0 ? (
        <JournalDatePanel
          pages={book.pages}
          selectedPage={book.selectedPage}
          dateField={book.dateField}
          onChooseDay={book.chooseDay}
          onWriteDay={book.writeDay}
        />
      ) : null}

      {book.noteId === null ? (
        <Button look="primary" onClick={() => book.scaffoldPages()} className="px-3 py-2 font-medium">
          Start Writing
        </Button>
      ) : null}

      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold">Chapters</h3>
        <IconButton label="Add a page at the end" look="plain" onClick={() => book.addAfter(book.pages.length - 1)}>
          <Plus className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <ol aria-label="Pages" className="-mx-1 flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto px-1">
        {book.pages.map((page, index) => (
          <li key={page.id} className="group flex items-center gap-1">
            <button
              type="button"
              aria-current={index === book.selected ? "true" : undefined}
              onClick={() => book.setSelected(index)}
              className={cn(
                "flex min-w-0 flex-1 items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm transition",
                index === book.selected
                  ? "bg-electric-blue/20 text-foreground ring-1 ring-inset ring-electric-blue/60"
                  : "text-muted-foreground hover:bg-white/5",
              )}
            >
              <span
                className={cn("flex h-5 w-6 shrink-0 items-center justify-center rounded text-xs", rowMark(page.title))}
              >
                {index + 1}
              </span>
              <span className="min-w-0 flex-1 truncate">{page.title || "Untitled"}</span>
              <span className="shrink-0 text-xs text-muted-foreground">{page.wordCount}</span>
            </button>
            {book.pages.length > 1 ? (
              <IconButton
                label={`Delete ${page.title || "this page"}`}
                look="rowDelete"
                onClick={() => book.remove(index)}
              >
                <Trash2 className="h-3.5 w-3.5" aria-hidden />
              </IconButton>
            ) : null}
          </li>
        ))}
      </ol>
      <dl className="grid grid-cols-2 gap-2 border-t border-white/10 pt-3 text-sm">
        <div>
          <dt className="text-xs text-muted-foreground">Total Words</dt>
          <dd aria-label="Total Words" className="font-semibold">
            {book.words.toLocaleString()}
          </dd>
        </div>
        <div>
          <dt className="text-xs text-muted-foreground">Est. Pages</dt>
          <dd aria-label="Est. Pages" className="font-semibold">
            {estimatedPages(book.words)}
          </dd>
        </div>
      </dl>
    </aside>
  );
}
