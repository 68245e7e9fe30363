// The vault as a map: one circle per note, one line per link, laid out by a
// force simulation. The back-end builds the graph and applies the filters;
// the page draws it and lets the user pan, zoom, drag, pick and narrow it.
import { Star } from "lucide-react";
import { notePath } from "../../text/notePath";
import { GraphNoteList } from "./GraphNoteList";
import { activeFilterCount, notesText } from "./graphFilter";
import { GraphControls, SelectedNote } from "./GraphControls";
import { useGraphScreen } from "./useGraphScreen";

export function GraphScreen() {
  const screen = useGraphScreen();
  const { navigate, nodes, links, totals, loaded, selectedId, filter, onCanvas, surface, canvas, clear } = screen;

  if (!loaded) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 text-muted-foreground">
        <div className="h-12 w-12 animate-pulse rounded-full bg-gradient-primary shadow-glow-blue" aria-hidden />
        <p>Loading graph...</p>
      </div>
    );
  }

  const selected = selectedId !== null ? nodes.find((n) => n.id === selectedId) : undefined;
  const filters = activeFilterCount(filter);
  return (
    <div className="relative h-full w-full overflow-hidden">
      {onCanvas ? (
        <canvas
          ref={canvas}
          className="relative block h-full w-full cursor-grab"
          role="img"
          aria-label="Note graph"
          data-graph="links"
        />
      ) : (
        <svg ref={surface} className="h-full w-full cursor-grab" role="img" aria-label="Note graph" />
      )}

      <GraphControls screen={screen} />

      {selected ? <SelectedNote screen={screen} selected={selected} /> : null}

      <div
        className="glass-panel absolute bottom-4 left-4 flex gap-3 rounded-lg border px-3 py-1.5 text-xs"
        data-testid="graph-counts"
      >
        <span>
          📄 {nodes.length}
          {totals.nodes > nodes.length ? ` / ${totals.nodes}` : ""}
        </span>
        <span>🔗 {links.length}</span>
        {filter.favorites_only ? <Star className="h-3.5 w-3.5 fill-sun text-sun" aria-label="Favorites only" /> : null}
      </div>

      {nodes.length > 0 ? <GraphNoteList nodes={nodes} onOpen={(id) => navigate(notePath(id))} /> : null}

      {nodes.length === 0 ? (
        <div className="absolute inset-0 flex items-center justify-center">
          <div className="glass-panel rounded-lg border p-6 text-center">
            <p className="font-medium">No notes match these filters.</p>
            <p className="mt-1 text-sm text-muted-foreground">{notesText(totals.nodes)} in the vault, 0 shown.</p>
            {filters > 0 ? (
              <button
                type="button"
                onClick={clear}
                className="mt-3 rounded-md border px-3 py-1 text-sm hover:bg-white/10"
              >
                Clear filters
              </button>
            ) : null}
          </div>
        </div>
      ) : null}
    </div>
  );
}
