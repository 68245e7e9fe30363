// One book as a cloth-bound spine on the shelf: its title in foil down the
// spine, the author below it, the format across the foot.
import { X } from "lucide-react";
import type { CSSProperties } from "react";
import { IconButton } from "../../ui/IconButton";
import type { ShelfSlot } from "./packShelves";
import { clothFor, spineBands, spineLabels } from "./spineLook";

// The title runs from 16% below the top to 27% above the bottom; the author
// ends 13% above it. As a share of the column from 16% to 13%:
const TITLE_SHARE = `${((100 - 16 - 27) / (100 - 16 - 13)) * 100}%`;

interface BookSpineProps {
  slot: ShelfSlot;
  onOpen(): void;
  onRemove(): void;
}

export function BookSpine({ slot, onOpen, onRemove }: BookSpineProps) {
  const { book, width, height } = slot;
  const c = clothFor(book);
  const labels = spineLabels(book, height);
  const tooltip = book.author ? `${book.title} — ${book.author}` : book.title;
  const cloth: CSSProperties = {
    width,
    height,
    borderRadius: "2px 5px 5px 2px",
    backgroundImage: [
      "repeating-linear-gradient(0deg, rgba(255,255,255,0.035) 0 1px, rgba(0,0,0,0) 1px 3px)",
      `linear-gradient(90deg, ${c.clothDark} 0%, ${c.cloth} 22%, ${c.clothLight} 44%, ${c.cloth} 68%, ${c.clothDark} 100%)`,
    ].join(", "),
    boxShadow: "inset 0 0 0 1px rgba(0,0,0,0.25), 2px 3px 6px rgba(0,0,0,0.45)",
  };
  const rule = (edge: "top" | "bottom", offset: number): CSSProperties => ({
    [edge]: offset,
    background: c.foil,
    opacity: 0.7,
  });
  const vertical: CSSProperties = { writingMode: "vertical-rl", textOrientation: "mixed" };
  return (
    <div className="group relative shrink-0" style={{ width }}>
      <button
        type="button"
        title={tooltip}
        onClick={onOpen}
        className="relative block overflow-hidden transition-transform duration-200 hover:-translate-y-3 focus-visible:-translate-y-3 focus-visible:outline focus-visible:outline-2 focus-visible:outline-orange"
        style={cloth}
      >
        {/* The button's name; the spine's own lettering is a picture of it, cut to fit. */}
        <span className="sr-only">Open {book.title}</span>
        {spineBands(book).map((top) => (
          <span
            key={top}
            aria-hidden
            className="absolute inset-x-0 h-[3px]"
            style={{
              top: `${top * 100}%`,
              background: `linear-gradient(180deg, ${c.clothLight}, ${c.foil}, ${c.clothDark})`,
            }}
          />
        ))}
        {[4, 7].map((offset) => (
          <span key={`t${offset}`} aria-hidden className="absolute inset-x-1 h-px" style={rule("top", offset)} />
        ))}
        {[4, 7].map((offset) => (
          <span key={`b${offset}`} aria-hidden className="absolute inset-x-1 h-px" style={rule("bottom", offset)} />
        ))}
        <span
          aria-hidden
          className="absolute inset-x-0 flex flex-col items-center gap-1.5 overflow-hidden"
          style={{ top: "16%", bottom: "13%" }}
        >
          <span
            className="min-h-0 overflow-hidden font-serif leading-tight"
            style={{ ...vertical, maxHeight: TITLE_SHARE, color: c.foil, fontSize: width < 40 ? 9 : 10.5 }}
          >
            {labels.title}
          </span>
          <span
            className="mt-auto min-h-0 overflow-hidden whitespace-nowrap uppercase"
            style={{ ...vertical, color: c.foilDim, fontSize: 7.5, letterSpacing: "0.08em" }}
          >
            {labels.author}
          </span>
        </span>
        <span
          aria-hidden
          className="absolute inset-x-0 text-center font-semibold"
          style={{ bottom: "5%", color: c.foilDim, fontSize: 6, letterSpacing: "0.18em" }}
        >
          {labels.format}
        </span>
      </button>
      <IconButton
        label={`Remove ${book.title}`}
        onClick={onRemove}
        className="absolute -right-2 -top-2 z-10 hidden rounded-full bg-black/80 p-1 text-white/80 shadow hover:bg-destructive hover:text-white focus:flex group-hover:flex group-focus-within:flex"
      >
        <X className="h-3 w-3" aria-hidden />
      </IconButton>
    </div>
  );
}
