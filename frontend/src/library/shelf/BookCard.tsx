// A book as a card in the grid below the shelves.
import type { LibraryBook } from "../../backend/records";
import { countPhrase, readableChapters } from "../text";

export function BookCard({ book, onOpen }: { book: LibraryBook; onOpen(): void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="glass-card flex gap-4 rounded-lg border border-white/10 p-3 text-left transition hover:border-orange/40"
    >
      <img src="/generated-assets/book-cover-default.png" alt="" className="h-24 w-16 shrink-0 rounded object-cover" />
      <span className="flex min-w-0 flex-col gap-1">
        <span className="truncate font-medium">{book.title}</span>
        <span className="truncate text-sm text-muted-foreground">{book.author}</span>
        <span className="mt-auto flex items-center gap-2 text-xs text-muted-foreground">
          <span className="rounded bg-orange/15 px-1.5 py-0.5 font-semibold uppercase text-orange">
            {book.file_type}
          </span>
          {countPhrase(readableChapters(book).length, "chapter")}
        </span>
      </span>
    </button>
  );
}
