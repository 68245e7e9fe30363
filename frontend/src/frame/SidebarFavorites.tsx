// The sidebar's favourite notes: a scroller of its own that draws only the
// rows in view (the row window the notes list uses), so a vault of thousands
// of favourites puts a screenful of rows on every screen, not thousands.
// Each row is placed at its own offset; Tab moves along the rows, the browser
// scrolling the next one into view, which draws the ones after it; and each
// row tells a screen reader its place among all the favourites.
import { Star } from "lucide-react";
import { memo } from "react";
import type { Document } from "../backend/records";
import { rowSlot, useRowWindow } from "../ui/rowWindow";
import { cn } from "../text/cn";
import { notePath } from "../text/notePath";
import { noteTitle } from "../text/noteTitle";

export const FAVORITE_ROW_HEIGHT = 32;

interface SidebarFavoritesProps {
  favorites: readonly Document[];
  pathname: string;
  onOpen(doc: Document): void;
}

export const SidebarFavorites = memo(function SidebarFavorites({ favorites, pathname, onOpen }: SidebarFavoritesProps) {
  const [scroller, window] = useRowWindow<HTMLDivElement>(FAVORITE_ROW_HEIGHT, favorites.length);
  return (
    <div ref={scroller} data-scroller="favorites" className="max-h-64 overflow-y-auto">
      <ul aria-label="Favorites" className="relative" style={{ height: favorites.length * FAVORITE_ROW_HEIGHT }}>
        {favorites.slice(window.start, window.end).map((doc, at) => {
          const index = window.start + at;
          return (
            <li
              key={rowSlot(window, index)}
              aria-setsize={favorites.length}
              aria-posinset={index + 1}
              className="absolute inset-x-0 top-0"
              style={{ height: FAVORITE_ROW_HEIGHT, transform: `translateY(${index * FAVORITE_ROW_HEIGHT}px)` }}
            >
              <button
                type="button"
                onClick={() => onOpen(doc)}
                className={cn(
                  "flex h-full w-full items-center gap-2 truncate rounded-md px-3 text-left text-sm text-muted-foreground transition hover:bg-electric-blue/10 hover:text-foreground",
                  pathname === notePath(doc.id) && "bg-electric-blue/15 text-foreground",
                )}
              >
                <Star className="h-3.5 w-3.5 shrink-0 fill-sun text-sun" aria-hidden />
                <span className="truncate">{noteTitle(doc)}</span>
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
});
