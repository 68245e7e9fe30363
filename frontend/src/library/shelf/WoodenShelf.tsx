// One wooden shelf: a top plank, the spines standing on the bottom plank,
// two short legs; the last shelf ends with a slot for adding a book.
import { Plus } from "lucide-react";
import type { ShelfRow } from "./packShelves";
import { SPINE_GAP } from "./packShelves";
import { BookSpine } from "./BookSpine";
import type { LibraryBook } from "../../backend/records";

const WOOD = "linear-gradient(180deg, #8a5a34 0%, #6b4226 55%, #4a2c18 100%)";

interface WoodenShelfProps {
  row: ShelfRow;
  last: boolean;
  onOpen(book: LibraryBook): void;
  onRemove(book: LibraryBook): void;
  onAdd(): void;
}

export function WoodenShelf({ row, last, onOpen, onRemove, onAdd }: WoodenShelfProps) {
  return (
    <div className="relative">
      <div aria-hidden className="h-3 rounded-t-md shadow-md" style={{ background: WOOD }} />
      <div
        className="flex min-h-[212px] items-end border-x-4 border-[#4a2c18] bg-gradient-to-b from-black/50 to-black/20 pt-6"
        style={{ gap: SPINE_GAP, paddingLeft: 26, paddingRight: 26 }}
      >
        {row.slots.map((slot) => (
          <BookSpine
            key={slot.book.id}
            slot={slot}
            onOpen={() => onOpen(slot.book)}
            onRemove={() => onRemove(slot.book)}
          />
        ))}
        {last ? (
          <button
            type="button"
            onClick={onAdd}
            className="flex h-[144px] w-16 shrink-0 flex-col items-center justify-center gap-1 rounded border-2 border-dashed border-white/25 text-[10px] text-muted-foreground transition hover:border-orange hover:text-orange"
          >
            <Plus className="h-4 w-4" aria-hidden />
            Add Book
          </button>
        ) : null}
      </div>
      <div aria-hidden className="h-4 rounded-b-sm shadow-lg" style={{ background: WOOD }} />
      <div aria-hidden className="flex justify-between px-6">
        <span className="h-3 w-3 rounded-b-sm bg-[#3a2213]" />
        <span className="h-3 w-3 rounded-b-sm bg-[#3a2213]" />
      </div>
    </div>
  );
}
