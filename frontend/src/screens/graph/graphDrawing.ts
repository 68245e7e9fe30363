// Draws the graph into an SVG element with D3: one line per link, one circle
// per node, zoom and pan on the surface and dragging of nodes. The force
// layout runs in a worker, so the page's thread only draws, once a frame. The
// lines of all links are one path: a redraw writes one attribute for every
// link instead of four. Large graphs are drawn on a canvas instead
// (graphCanvas.ts), which repaints them within a frame.
import { drag, type D3DragEvent } from "d3-drag";
import { select, type Selection } from "d3-selection";
// Gives selections their transition(), which the zoom reset animates with.
import "d3-transition";
import { zoom, zoomIdentity, zoomTransform, type D3ZoomEvent } from "d3-zoom";
import { artworkImages } from "../../theme/artwork";
import { nodeLabel } from "./graphFilter";
import { startLayout, type LayoutLink, type LayoutNode } from "./graphLayout";

export const GRAPH_LOOK = {
  scaleExtent: [0.1, 4] as [number, number],
  zoomStep: 1.2,
  zoomMs: 200,
  dragAlphaTarget: 0.3,
  radius: 24,
  labelOffset: 40,
};

export const COLOURS = { fill: "#1a1a2e", stroke: "#4B3CFF", selected: "#00A2FF", label: "#00A2FF" };

export interface Drawing {
  stop(): void;
  zoomBy(factor: number): void;
  resetZoom(): void;
}

/** Above this many nodes or links the graph is drawn on a canvas. */
export const CANVAS_FROM = { nodes: 150, links: 750 };

export const drawsOnCanvas = (nodes: number, links: number) => nodes >= CANVAS_FROM.nodes || links >= CANVAS_FROM.links;

export interface DrawingOptions {
  nodes: LayoutNode[];
  links: LayoutLink[];
  selectedId: string | null;
  onSelect(node: LayoutNode): void;
  onZoom(scale: number): void;
}

function drawDefinitions(svg: Selection<SVGSVGElement, unknown, null, undefined>, width: number, height: number) {
  const defs = svg.append("defs");
  const gradient = defs
    .append("linearGradient")
    .attr("id", "link-gradient")
    .attr("gradientUnits", "userSpaceOnUse")
    .attr("x1", 0)
    .attr("y1", 0)
    .attr("x2", width)
    .attr("y2", height);
  gradient.append("stop").attr("offset", "0%").attr("stop-color", "#00A2FF").attr("stop-opacity", 0.8);
  gradient.append("stop").attr("offset", "100%").attr("stop-color", "#4B3CFF").attr("stop-opacity", 0.6);
  const glow = defs
    .append("filter")
    .attr("id", "glow")
    .attr("x", "-50%")
    .attr("y", "-50%")
    .attr("width", "200%")
    .attr("height", "200%");
  glow.append("feGaussianBlur").attr("stdDeviation", 4).attr("result", "coloredBlur");
  const merge = glow.append("feMerge");
  merge.append("feMergeNode").attr("in", "coloredBlur");
  merge.append("feMergeNode").attr("in", "SourceGraphic");
}

export function drawGraph(
  element: SVGSVGElement,
  { nodes, links, selectedId, onSelect, onZoom }: DrawingOptions,
): Drawing {
  const svg = select(element);
  svg.selectAll("*").remove();
  const width = element.clientWidth || 800;
  const height = element.clientHeight || 600;
  drawDefinitions(svg, width, height);

  const content = svg.append("g").attr("transform", zoomTransform(element).toString());
  const zooming = zoom<SVGSVGElement, unknown>()
    .scaleExtent(GRAPH_LOOK.scaleExtent)
    .on("zoom", (event: D3ZoomEvent<SVGSVGElement, unknown>) => {
      content.attr("transform", event.transform.toString());
      onZoom(event.transform.k);
    });
  svg.call(zooming);

  // The layout runs in its worker; the latest positions it sent are drawn at the next frame.
  let frame: number | null = null;
  const layout = startLayout(nodes, links, width, height, () => {
    frame ??= requestAnimationFrame(redraw);
  });
  const { pairs, indexOf, ask } = layout;

  const lines = content
    .append("path")
    .attr("data-graph", "links")
    .attr("pointer-events", "none")
    .attr("fill", "none")
    .attr("stroke", "url(#link-gradient)")
    .attr("stroke-width", 2)
    .attr("stroke-linecap", "round");

  const groups = content
    .append("g")
    .selectAll<SVGGElement, LayoutNode>("g")
    .data(nodes, (node) => node.id)
    .join("g")
    .attr("data-node-id", (node) => node.id)
    .style("cursor", "pointer");
  groups
    .append("circle")
    .attr("r", GRAPH_LOOK.radius)
    .attr("stroke-width", 3)
    .attr("filter", "url(#glow)")
    .attr("fill", (node) => (node.id === selectedId ? COLOURS.selected : COLOURS.fill))
    .attr("stroke", (node) => (node.id === selectedId ? COLOURS.selected : COLOURS.stroke));
  groups
    .append("text")
    .text((node) => nodeLabel(node.title))
    .attr("y", GRAPH_LOOK.labelOffset)
    .attr("text-anchor", "middle")
    .attr("font-size", 12)
    .attr("font-weight", 500)
    .attr("fill", COLOURS.label)
    .attr("pointer-events", "none");
  groups
    .append("image")
    .attr("href", artworkImages.bookCoverDefault)
    .attr("x", -10)
    .attr("y", -10)
    .attr("width", 20)
    .attr("height", 20)
    .attr("preserveAspectRatio", "xMidYMid slice")
    .attr("pointer-events", "none");

  groups.call(
    drag<SVGGElement, LayoutNode>()
      .on("start", (event: D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        if (!event.active) ask({ kind: "heat", alphaTarget: GRAPH_LOOK.dragAlphaTarget });
        ask({ kind: "pin", index: indexOf.get(node.id) ?? -1, x: node.x ?? 0, y: node.y ?? 0 });
      })
      .on("drag", (event: D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        ask({ kind: "pin", index: indexOf.get(node.id) ?? -1, x: event.x, y: event.y });
      })
      .on("end", (event: D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        if (!event.active) ask({ kind: "heat", alphaTarget: 0 });
        ask({ kind: "release", index: indexOf.get(node.id) ?? -1 });
      }),
  );
  groups.on("click", (event: MouseEvent, node) => {
    event.stopPropagation();
    onSelect(node);
  });

  function redraw() {
    frame = null;
    let path = "";
    for (let i = 0; i + 1 < pairs.length; i += 2) {
      const a = nodes[pairs[i] ?? 0];
      const b = nodes[pairs[i + 1] ?? 0];
      path += `M${a?.x ?? 0},${a?.y ?? 0}L${b?.x ?? 0},${b?.y ?? 0}`;
    }
    lines.attr("d", path);
    groups.attr("transform", (node) => `translate(${node.x ?? 0},${node.y ?? 0})`);
  }

  return {
    stop: () => {
      layout.stop();
      if (frame !== null) cancelAnimationFrame(frame);
    },
    zoomBy: (factor) => svg.transition().duration(GRAPH_LOOK.zoomMs).call(zooming.scaleBy, factor),
    resetZoom: () => svg.transition().duration(GRAPH_LOOK.zoomMs).call(zooming.transform, zoomIdentity),
  };
}
