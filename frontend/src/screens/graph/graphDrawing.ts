// Draws the graph into an SVG element with D3: a force simulation over the
// nodes, one line per link, zoom and pan on the surface and dragging of
// nodes. The lines of all links are one path, so a tick writes one attribute
// for every link instead of four, which keeps large vaults smooth.
import * as d3 from "d3";
import type { GraphNode } from "../../shell/records";
import { artworkImages } from "../../theme/artwork";
import { nodeLabel } from "./graphFilter";

export type LayoutNode = GraphNode & d3.SimulationNodeDatum;
export type LayoutLink = d3.SimulationLinkDatum<LayoutNode> & { source: string | LayoutNode; target: string | LayoutNode };

export const GRAPH_LOOK = {
  linkDistance: 120,
  chargeStrength: -400,
  collisionRadius: 50,
  scaleExtent: [0.1, 4] as [number, number],
  zoomStep: 1.2,
  zoomMs: 200,
  dragAlphaTarget: 0.3,
  radius: 24,
  labelOffset: 40,
};

const COLOURS = { fill: "#1a1a2e", stroke: "#4B3CFF", selected: "#00A2FF", label: "#00A2FF" };

export interface Drawing {
  stop(): void;
  zoomBy(factor: number): void;
  resetZoom(): void;
}

interface Options {
  nodes: LayoutNode[];
  links: LayoutLink[];
  selectedId: string | null;
  onSelect(node: LayoutNode): void;
  onZoom(scale: number): void;
}

const position = (end: string | LayoutNode, axis: "x" | "y") => (typeof end === "object" ? (end[axis] ?? 0) : 0);

function drawDefinitions(svg: d3.Selection<SVGSVGElement, unknown, null, undefined>, width: number, height: number) {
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
  const glow = defs.append("filter").attr("id", "glow").attr("x", "-50%").attr("y", "-50%").attr("width", "200%").attr("height", "200%");
  glow.append("feGaussianBlur").attr("stdDeviation", 4).attr("result", "coloredBlur");
  const merge = glow.append("feMerge");
  merge.append("feMergeNode").attr("in", "coloredBlur");
  merge.append("feMergeNode").attr("in", "SourceGraphic");
}

export function drawGraph(element: SVGSVGElement, { nodes, links, selectedId, onSelect, onZoom }: Options): Drawing {
  const svg = d3.select(element);
  svg.selectAll("*").remove();
  const width = element.clientWidth || 800;
  const height = element.clientHeight || 600;
  drawDefinitions(svg, width, height);

  const content = svg.append("g").attr("transform", d3.zoomTransform(element).toString());
  const zoom = d3
    .zoom<SVGSVGElement, unknown>()
    .scaleExtent(GRAPH_LOOK.scaleExtent)
    .on("zoom", (event: d3.D3ZoomEvent<SVGSVGElement, unknown>) => {
      content.attr("transform", event.transform.toString());
      onZoom(event.transform.k);
    });
  svg.call(zoom);

  const simulation = d3
    .forceSimulation<LayoutNode>(nodes)
    .force(
      "link",
      d3
        .forceLink<LayoutNode, LayoutLink>(links)
        .id((node) => node.id)
        .distance(GRAPH_LOOK.linkDistance),
    )
    .force("charge", d3.forceManyBody().strength(GRAPH_LOOK.chargeStrength))
    .force("center", d3.forceCenter(width / 2, height / 2))
    .force("collision", d3.forceCollide(GRAPH_LOOK.collisionRadius));

  const lines = content
    .append("path")
    .attr("data-graph", "links")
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
    d3
      .drag<SVGGElement, LayoutNode>()
      .on("start", (event: d3.D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        if (!event.active) simulation.alphaTarget(GRAPH_LOOK.dragAlphaTarget).restart();
        node.fx = node.x;
        node.fy = node.y;
      })
      .on("drag", (event: d3.D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        node.fx = event.x;
        node.fy = event.y;
      })
      .on("end", (event: d3.D3DragEvent<SVGGElement, LayoutNode, LayoutNode>, node) => {
        if (!event.active) simulation.alphaTarget(0);
        node.fx = null;
        node.fy = null;
      }),
  );
  groups.on("click", (event: MouseEvent, node) => {
    event.stopPropagation();
    onSelect(node);
  });

  simulation.on("tick", () => {
    let path = "";
    for (const link of links) {
      path += `M${position(link.source, "x")},${position(link.source, "y")}L${position(link.target, "x")},${position(link.target, "y")}`;
    }
    lines.attr("d", path);
    groups.attr("transform", (node) => `translate(${node.x ?? 0},${node.y ?? 0})`);
  });

  return {
    stop: () => simulation.stop(),
    zoomBy: (factor) => svg.transition().duration(GRAPH_LOOK.zoomMs).call(zoom.scaleBy, factor),
    resetZoom: () => svg.transition().duration(GRAPH_LOOK.zoomMs).call(zoom.transform, d3.zoomIdentity),
  };
}
