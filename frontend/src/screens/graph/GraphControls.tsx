// What lies over the graph: its controls at the top left (zoom in and out,
// reset the view, the filter panel's button with the number of filters set,
// the zoom level) and the card of the chosen note at the top right.
import { Filter, RotateCcw, X, ZoomIn, ZoomOut } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { notePath } from "../../text/notePath";
import { GraphFilters } from "./GraphFilters";
import { activeFilterCount, connectionCount, zoomPercent } from "./graphFilter";
import { GRAPH_LOOK } from "./graphDrawing";
import type { LayoutNode } from "./graphLayout";
import type { GraphScreenState } from "./useGraphScreen";
import { Button } from "../../ui/Button";

export function GraphControls({ screen }: { screen: GraphScreenState }) {
  const {
    drawing,
    reset,
    panelOpen,
    setPanelOpen,
    zoom,
    filter,
    tagsText,
    folders,
    documents,
    nodes,
    setTagsText,
    merge,
    clear,
  } = screen;
  const filters = activeFilterCount(filter);
  return (
    <div className="absolute left-4 top-4 flex flex-col gap-2">
      <div className="glass-panel flex items-center gap-1 self-start rounded-lg border p-1">
        <IconButton label="Zoom In" look="toolbar" onClick={() => drawing.current?.zoomBy(GRAPH_LOOK.zoomStep)}>
          <ZoomIn className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton label="Zoom Out" look="toolbar" onClick={() => drawing.current?.zoomBy(1 / GRAPH_LOOK.zoomStep)}>
          <ZoomOut className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton label="Reset View" look="toolbar" onClick={reset}>
          <RotateCcw className="h-4 w-4" aria-hidden />
        </IconButton>
        <button
          type="button"
          title="Filter the graph"
          aria-label="Filter the graph"
          aria-expanded={panelOpen}
          onClick={() => setPanelOpen((open) => !open)}
          className="relative rounded-md p-1.5 text-muted-foreground transition hover:bg-white/10 hover:text-foreground"
        >
          <Filter className="h-4 w-4" aria-hidden />
          {filters > 0 ? (
            <span
              data-testid="filter-badge"
              className="absolute -right-1 -top-1 rounded-full bg-electric-blue px-1 text-[10px] font-semibold leading-4 text-white"
            >
              {filters}
            </span>
          ) : null}
        </button>
        <span className="px-2 font-mono text-xs text-muted-foreground" data-testid="zoom-level">
          {zoomPercent(zoom)}
        </span>
      </div>
      {panelOpen ? (
        <GraphFilters
          filter={filter}
          tagsText={tagsText}
          folders={folders}
          focusChoices={documents.length > 0 ? documents : nodes}
          onTagsText={setTagsText}
          onChange={merge}
          onClear={clear}
        />
      ) : null}
    </div>
  );
}

export function SelectedNote({ screen, selected }: { screen: GraphScreenState; selected: LayoutNode }) {
  const { links, navigate, setSelectedId } = screen;
  return (
    <aside aria-label="Selected note" className="glass-panel absolute right-4 top-4 w-64 rounded-lg border p-4">
      <div className="flex items-start justify-between gap-2">
        <h2 className="font-semibold">{selected.title || "Untitled"}</h2>
        <IconButton label="Close" look="plain" onClick={() => setSelectedId(null)}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <p className="mt-2 text-sm text-muted-foreground">
        🕸️ Connected to {connectionCount(links, selected.id)} documents
      </p>
      <Button look="primary" onClick={() => navigate(notePath(selected.id))} className="mt-3 w-full">
        Open Document
      </Button>
    </aside>
  );
}
