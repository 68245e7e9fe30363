// The graph screen's state: the graph as the back-end answered it for the
// filter (only the latest load is drawn), the chosen note, the zoom and the
// filter panel. Small graphs are drawn as SVG, large ones on a canvas.
import { zoomTransform } from "d3-zoom";
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import type { GraphFilter } from "../../backend/records";
import { drawGraphOnCanvas } from "./graphCanvas";
import { drawGraph, drawsOnCanvas, type Drawing, type DrawingOptions } from "./graphDrawing";
import type { LayoutLink, LayoutNode } from "./graphLayout";

export type GraphScreenState = ReturnType<typeof useGraphScreen>;

export function useGraphScreen() {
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
      const fresh = view.nodes.map(({ id, title, folder_id, tags, is_favorite }) => ({
        id,
        title,
        folder_id,
        tags,
        is_favorite,
      }));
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
    const drawn = canvas.current
      ? drawGraphOnCanvas(canvas.current, options)
      : element
        ? drawGraph(element, options)
        : null;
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

  return {
    navigate,
    documents,
    folders,
    nodes,
    links,
    totals,
    loaded,
    selectedId,
    setSelectedId,
    zoom,
    panelOpen,
    setPanelOpen,
    filter,
    tagsText,
    setTagsText,
    onCanvas,
    surface,
    canvas,
    drawing,
    merge,
    clear,
    reset,
  };
}
