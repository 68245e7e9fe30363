// The vault as a map: one circle per note, one line per link, laid out by a
// force simulation. The back-end builds the graph and applies the filters;
// the page draws it and lets the user pan, zoom, drag, pick and narrow it.
import { zoomTransform } from "d3";
import { Filter, RotateCcw, Star, X, ZoomIn, ZoomOut } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../shell/documentStore";
import { IconButton } from "../../shell/IconButton";
import { notePath } from "../../shell/notePath";
import type { GraphFilter } from "../../shell/records";
import { GraphFilters } from "./GraphFilters";
import { GraphNoteList } from "./GraphNoteList";
import { activeFilterCount, connectionCount, notesText, zoomPercent } from "./graphFilter";
import { drawGraphOnCanvas } from "./graphCanvas";
import { drawGraph, drawsOnCanvas, GRAPH_LOOK, type Drawing, type DrawingOptions, type LayoutLink, type LayoutNode } from "./graphDrawing";

export function GraphScreen() {
  const navigate = useNavigate();
  const documents = useDocumentStore((s) => s.documents);
  const folders = useDocumentStore((s) => s.folders);
  const [nodes, setNodes] = useState<LayoutNode[]>([]);
  const [links, setLinks] = useState<LayoutLink[]>([]);
  const [totals, setTotals] = useState({ nodes: 0, links: 0 });
  // The loading screen stands in for the page only until the first graph
  // arrives: later loads keep the filter panel, so typing in it goes on.
  const [loaded, setLoaded] = useState(false);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [zoom, setZoom] = useState(1);
  const [panelOpen, setPanelOpen] = useState(false);
  const [filter, setFilter] = useState<GraphFilter>({});
  const [tagsText, setTagsText] = useState("");
  // Small graphs are drawn as SVG, large ones on a canvas that repaints them within a frame.
  const onCanvas = drawsOnCanvas(nodes.length, links.length);
  const surface = useRef<SVGSVGElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const drawing = useRef<Drawing | null>(null);
  const latestLoad = useRef(0);

  useEffect(() => {
    void useDocumentStore.getState().loadFolders();
  }, []);

  const load = useCallback(async (current: GraphFilter) => {
    // Loads follow the filter as it is typed: only the latest one's answer is drawn.
    const request = ++latestLoad.current;
    try {
      const view = await useDocumentStore.getState().getGraphView(current);
      if (request !== latestLoad.current) return;
      const fresh = view.nodes.map(({ id, title, folder_id, tags, is_favorite }) => ({ id, title, folder_id, tags, is_favorite }));
      setNodes(fresh);
      setLinks(view.links.map(({ source, target }) => ({ source, target })));
      setTotals({ nodes: view.total_nodes, links: view.total_links });
      setSelectedId((selected) => (selected !== null && fresh.some((n) => n.id === selected) ? selected : null));
    } catch (failure) {
      console.error("Failed to load graph data:", failure);
    } finally {
      if (request === latestLoad.current) setLoaded(true);
    }
  }, []);

  useEffect(() => {
    void load(filter);
  }, [filter, load]);

  useEffect(() => {
    const element = surface.current;
    if (element && nodes.length === 0) {
      element.replaceChildren();
      return;
    }
    const options: DrawingOptions = {
      nodes,
      links,
      selectedId,
      onSelect: (node) => {
        setSelectedId(node.id);
        const store = useDocumentStore.getState();
        store.setCurrentDocument(store.documents.find((d) => d.id === node.id) ?? null);
      },
      onZoom: setZoom,
    };
    const drawn = canvas.current ? drawGraphOnCanvas(canvas.current, options) : element ? drawGraph(element, options) : null;
    if (!drawn) return;
    drawing.current = drawn;
    return () => {
      drawn.stop();
      drawing.current = null;
    };
  }, [nodes, links, selectedId, loaded]);

  useEffect(() => {
    const element = canvas.current ?? surface.current;
    if (loaded && element) setZoom(zoomTransform(element).k);
  }, [loaded, onCanvas]);

  const merge = (change: GraphFilter) => setFilter((now) => ({ ...now, ...change }));
  const clear = () => {
    setFilter({});
    setTagsText("");
  };
  const reset = () => {
    drawing.current?.resetZoom();
    void load(filter);
  };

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
        <canvas ref={canvas} className="relative block h-full w-full cursor-grab" role="img" aria-label="Note graph" data-graph="links" />
      ) : (
        <svg ref={surface} className="h-full w-full cursor-grab" role="img" aria-label="Note graph" />
      )}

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

      {selected ? (
        <aside aria-label="Selected note" className="glass-panel absolute right-4 top-4 w-64 rounded-lg border p-4">
          <div className="flex items-start justify-between gap-2">
            <h2 className="font-semibold">{selected.title || "Untitled"}</h2>
            <IconButton label="Close" look="plain" onClick={() => setSelectedId(null)}>
              <X className="h-4 w-4" aria-hidden />
            </IconButton>
          </div>
          <p className="mt-2 text-sm text-muted-foreground">🕸️ Connected to {connectionCount(links, selected.id)} documents</p>
          <button
            type="button"
            onClick={() => navigate(notePath(selected.id))}
            className="mt-3 w-full rounded-md bg-gradient-primary px-3 py-1.5 text-sm text-white shadow-glow-blue"
          >
            Open Document
          </button>
        </aside>
      ) : null}

      <div className="glass-panel absolute bottom-4 left-4 flex gap-3 rounded-lg border px-3 py-1.5 text-xs" data-testid="graph-counts">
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
              <button type="button" onClick={clear} className="mt-3 rounded-md border px-3 py-1 text-sm hover:bg-white/10">
                Clear filters
              </button>
            ) : null}
          </div>
        </div>
      ) : null}
    </div>
  );
}

