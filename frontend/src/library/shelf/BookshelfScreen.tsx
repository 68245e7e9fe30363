// The screen behind "/reading": every book of the library on wooden shelves
// and again as cards, the add dialog, removal, and the reader over the whole
// window while a book is open.
import { Plus } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { libraryClient } from "../../backend/clients/libraryClient";
import type { Invoke } from "../../backend/invoke";
import type { LibraryBook } from "../../backend/records";
import { Reader } from "../reader/Reader";
import { countPhrase } from "../text";
import { AddBookDialog } from "./AddBookDialog";
import { BookCard } from "./BookCard";
import { importFiles, importProgressShown } from "./importFiles";
import type { Progress } from "../../ui/progress/progressText";
import { migrateLegacyLibrary } from "./legacyLibrary";
import { packShelves } from "./packShelves";
import { useElementWidth } from "./useElementWidth";
import { WoodenShelf } from "./WoodenShelf";
import { Button } from "../../ui/Button";
import { errorText } from "../../backend/errorText";

export function BookshelfScreen({ call }: { call?: Invoke }) {
  const [books, setBooks] = useState<LibraryBook[]>([]);
  const [loading, setLoading] = useState(true);
  const [addOpen, setAddOpen] = useState(false);
  const [importing, setImporting] = useState<Progress | null>(null);
  const [openBook, setOpenBook] = useState<LibraryBook | null>(null);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [statusMessage, setStatusMessage] = useState<string | null>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const shelfWidth = useElementWidth(scrollRef);
  const mounted = useRef(true);
  const booksRef = useRef(books);
  booksRef.current = books;

  useEffect(() => {
    mounted.current = true;
    void (async () => {
      try {
        const migration = await migrateLegacyLibrary(call);
        const listed = await libraryClient(call).list();
        if (!mounted.current) return;
        setBooks(listed);
        if (migration.moved > 0)
          setStatusMessage(`Moved ${countPhrase(migration.moved, "book")} from the old library.`);
        if (migration.failed > 0)
          setErrorMessage(`Could not move ${countPhrase(migration.failed, "book")} from the old library.`);
      } catch (failure) {
        if (mounted.current) setErrorMessage(errorText(failure));
      } finally {
        if (mounted.current) setLoading(false);
      }
    })();
    return () => {
      mounted.current = false;
    };
  }, [call]);

  const rows = useMemo(() => packShelves(books, shelfWidth), [books, shelfWidth]);

  const addFiles = useCallback(
    async (files: File[]) => {
      if (files.length === 0) return;
      setErrorMessage(null);
      setStatusMessage(null);
      const outcome = await importFiles(
        files,
        booksRef.current.length,
        (progress) => {
          if (mounted.current) setImporting(importProgressShown(progress));
        },
        call,
      );
      if (!mounted.current) return;
      // A stored book replaces any shown one of the same id, as it did in the back-end.
      const imported = [...new Map(outcome.books.map((book) => [book.id, book])).values()];
      const ids = new Set(imported.map((book) => book.id));
      setBooks((shown) => [...imported, ...shown.filter((book) => !ids.has(book.id))]);
      if (outcome.books.length > 0) setStatusMessage(`Imported ${countPhrase(outcome.books.length, "book")}.`);
      if (outcome.failures.length > 0) setErrorMessage(`Could not import ${outcome.failures.join(" · ")}`);
      else setAddOpen(false);
      setImporting(null);
    },
    [call],
  );

  const remove = useCallback(
    async (book: LibraryBook) => {
      if (!window.confirm(`Remove "${book.title}" from your library?`)) return;
      setErrorMessage(null);
      setStatusMessage(null);
      try {
        const removed = await libraryClient(call).delete(book.id);
        if (!mounted.current) return;
        setBooks((shown) => shown.filter((entry) => entry.id !== book.id));
        setStatusMessage(removed ? `Removed "${book.title}".` : "That book was already gone.");
      } catch (failure) {
        if (mounted.current) setErrorMessage(errorText(failure));
      }
    },
    [call],
  );

  const messageLine = errorMessage ? (
    <p
      role="alert"
      className="mb-4 rounded-md border border-destructive/40 bg-destructive/10 px-4 py-2 text-sm text-red-300"
    >
      {errorMessage}
    </p>
  ) : statusMessage ? (
    <p role="status" className="mb-4 rounded-md border border-emerald/30 bg-emerald/10 px-4 py-2 text-sm text-emerald">
      {statusMessage}
    </p>
  ) : null;
  const bookCount = countPhrase(books.length, "book");
  return (
    <div className="flex h-full flex-col">
      <div ref={scrollRef} className="flex-1 overflow-auto px-6 py-6">
        <header className="mb-6 flex items-center gap-4">
          <div className="min-w-0 flex-1">
            <h1 className="text-2xl font-semibold">The Library</h1>
            <p className="text-sm text-muted-foreground">{bookCount} in your collection</p>
          </div>
          {books.length > 0 ? (
            <p className="hidden text-sm text-muted-foreground md:block">
              {countPhrase(rows.length, "shelf", "shelves")} · {bookCount}
            </p>
          ) : null}
          <Button
            look="primary"
            size="large"
            onClick={() => setAddOpen(true)}
            className="flex items-center gap-2 font-medium"
          >
            <Plus className="h-4 w-4" aria-hidden />
            Add Book
          </Button>
        </header>

        {addOpen ? null : messageLine}

        {loading ? (
          <p className="py-16 text-center text-muted-foreground">Loading your shelf…</p>
        ) : books.length === 0 ? (
          <div className="flex flex-col items-center gap-4 py-10 text-center">
            <img
              src="/generated-assets/library-empty.png"
              alt="An empty glass bookshelf"
              className="w-72 max-w-full rounded-lg opacity-90"
            />
            <h2 className="text-xl font-semibold">Your Bookshelf is Empty</h2>
            <p className="max-w-md text-muted-foreground">
              Import your EPUB, PDF, or TXT books to start building your digital library
            </p>
            <Button look="primary" onClick={() => setAddOpen(true)} className="px-5 py-2 text-base font-medium">
              Import Your First Book
            </Button>
          </div>
        ) : (
          <>
            <div className="mx-auto flex max-w-[1152px] flex-col gap-10">
              {rows.map((row, index) => (
                <WoodenShelf
                  key={row.slots[0]?.book.id ?? index}
                  row={row}
                  last={index === rows.length - 1}
                  onOpen={setOpenBook}
                  onRemove={(book) => void remove(book)}
                  onAdd={() => setAddOpen(true)}
                />
              ))}
            </div>
            <div className="mx-auto mt-10 grid max-w-[1152px] grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
              {books.map((book) => (
                <BookCard key={book.id} book={book} onOpen={() => setOpenBook(book)} />
              ))}
            </div>
          </>
        )}
        <footer className="mt-10 text-center text-xs text-muted-foreground">
          Ostravellium Pro · Click books to read
        </footer>
      </div>
      {addOpen ? (
        <AddBookDialog
          importing={importing}
          message={messageLine}
          onFiles={(files) => void addFiles(files)}
          onClose={() => setAddOpen(false)}
        />
      ) : null}
      {openBook ? <Reader book={openBook} onClose={() => setOpenBook(null)} call={call} /> : null}
    </div>
  );
}
