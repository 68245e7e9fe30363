// A text with the query's terms marked; every piece is drawn as text.
import { splitForHighlight } from "./highlight";

export function HighlightedText({ text, terms }: { text: string; terms: readonly string[] }) {
  return (
    <>
      {splitForHighlight(text, terms).map((piece, i) =>
        piece.marked ? (
          <mark key={i} className="rounded-sm bg-electric-blue/25 px-0.5 text-foreground">
            {piece.text}
          </mark>
        ) : (
          <span key={i}>{piece.text}</span>
        ),
      )}
    </>
  );
}
