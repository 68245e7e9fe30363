// Text with the search's matches marked, as text.
import type { ReaderTheme } from "./readerLooks";
import { splitHighlights } from "./bookSearch";

export function Highlighted({ text, query, theme }: { text: string; query: string; theme: ReaderTheme }) {
  return (
    <>
      {splitHighlights(text, query).map((piece, index) =>
        piece.hit ? (
          <mark key={index} className="rounded-sm" style={{ background: theme.highlight, color: "inherit" }}>
            {piece.text}
          </mark>
        ) : (
          piece.text
        ),
      )}
    </>
  );
}
