// Draws a large graph on canvases: the nodes are painted once a frame from
// the layout's positions, with the pan and zoom applied as one transform,
// and the links by a worker on a canvas beneath (linkPainter.ts). A whole
// SVG of thousands of elements (each circle with its glow) costs the
// browser far more than a frame to repaint; here the page's thread copies
// one ready-made picture per node, and the one stroke of all links runs
// beside it. Picking and dragging find the node under the pointer in a quadtree
// of the positions.
import { drag, type D3DragEvent } from "d3-drag";
import { pointer, select } from "d3-selection";
// Gives selections their transition(), which the zoom reset animates with.
import "d3-transition";
import { zoom, zoomIdentity, zoomTransform, type D3ZoomEvent, type ZoomTransform } from "d3-zoom";
import { artworkImages } from "../../theme/artwork";
import { nodeLabel } from "./graphFilter";
import { COLOURS, GRAPH_LOOK, type Drawing, type DrawingOptions } from "./graphDrawing";
import { startLayout, type LayoutNode } from "./graphLayout";
import { nodePicker } from "./graphPicking";
import type { LinkPaintRequest } from "./linkPainter";

const STROKE = 3;
const GLOW_BLUR = 4;
const PICTURE = 20;
/** Half the side of a node's picture: the circle, its stroke and the reach of its glow. */
const SPRITE_HALF = GRAPH_LOOK.radius + STROKE / 2 + 3 * GLOW_BLUR;

/** A node's circle with its glow and picture, drawn at `scale` device pixels per unit. */
function nodeSprite(fill: string, stroke: string, picture: HTMLImageElement | null, scale: number): HTMLCanvasElement {
  const side = Math.ceil(2 * SPRITE_HALF * scale);
  const sprite = document.createElement("canvas");
  sprite.width = side;
  sprite.height = side;
  const context = sprite.getContext("2d");
  if (!context) return sprite;
  context.setTransform(scale, 0, 0, scale, side / 2, side / 2);
  const circle = () => {
    context.beginPath();
    context.arc(0, 0, GRAPH_LOOK.radius, 0, 2 * Math.PI);
    context.fillStyle = fill;
    context.fill();
    context.lineWidth = STROKE;
    context.strokeStyle = stroke;
    context.stroke();
  };
  // The glow: the circle blurred, with the circle itself drawn over it.
  context.filter = `blur(${GLOW_BLUR * scale}px)`;
  circle();
  context.filter = "none";
  circle();
  if (picture && picture.naturalWidth > 0 && picture.naturalHeight > 0) {
    // Scaled to cover the square, centred, like preserveAspectRatio "xMidYMid slice".
    const cover = Math.min(picture.naturalWidth, picture.naturalHeight);
    const sx = (picture.naturalWidth - cover) / 2;
    const sy = (picture.naturalHeight - cover) / 2;
    context.drawImage(picture, sx, sy, cover, cover, -PICTURE / 2, -PICTURE / 2, PICTURE, PICTURE);
  }
  return sprite;
}

interface NodePaint {
  nodes: readonly LayoutNode[];
  selectedId: string | null;
  transform: ZoomTransform;
  ratio: number;
  fontFamily: string;
  sprites: { plain: HTMLCanvasElement | null; selected: HTMLCanvasElement | null };
}

/** The nodes in device pixels: a copy of the ready picture per node, then its label; those far off the canvas are skipped. */
function paintNodes(
  context: CanvasRenderingContext2D,
  element: HTMLCanvasElement,
  { nodes, selectedId, transform, ratio, fontFamily, sprites }: NodePaint,
): void {
  const k = transform.k * ratio;
  const { plain, selected } = sprites;
  const half = (plain?.width ?? 0) / 2;
  const reach = (SPRITE_HALF + GRAPH_LOOK.labelOffset) * k + 100 * ratio;
  const fontSize = 12 * k;
  context.font = `500 ${fontSize}px ${fontFamily}`;
  context.textAlign = "center";
  context.textBaseline = "alphabetic";
  context.fillStyle = COLOURS.label;
  for (const node of nodes) {
    const x = ((node.x ?? 0) * transform.k + transform.x) * ratio;
    const y = ((node.y ?? 0) * transform.k + transform.y) * ratio;
    if (x < -reach || y < -reach || x > element.width + reach || y > element.height + reach) continue;
    const sprite = node.id === selectedId ? selected : plain;
    if (sprite) context.drawImage(sprite, Math.round(x - half), Math.round(y - half));
    if (fontSize >= 1) context.fillText(nodeLabel(node.title), x, y + GRAPH_LOOK.labelOffset * k);
  }
}

type Grip = { node: LayoutNode; x: number; y: number };

/** Dragging a node pins it under the pointer while the layout runs warm; a press on no node is left to the zoom (a pan). */
function nodeDrag(
  layout: ReturnType<typeof startLayout>,
  nodeAt: (point: [number, number]) => LayoutNode | undefined,
  invert: (point: [number, number]) => [number, number],
) {
  const pin = (node: LayoutNode, x: number, y: number) =>
    layout.ask({ kind: "pin", index: layout.indexOf.get(node.id) ?? -1, x, y });
  return drag<HTMLCanvasElement, unknown, Grip | undefined>()
    .subject((event: D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
      const node = nodeAt([event.x, event.y]);
      return node ? { node, x: event.x, y: event.y } : undefined;
    })
    .on("start", (event: D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
      if (!event.active) layout.ask({ kind: "heat", alphaTarget: GRAPH_LOOK.dragAlphaTarget });
      pin(event.subject.node, event.subject.node.x ?? 0, event.subject.node.y ?? 0);
    })
    .on("drag", (event: D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
      const [x, y] = invert([event.x, event.y]);
      pin(event.subject.node, x, y);
    })
    .on("end", (event: D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
      if (!event.active) layout.ask({ kind: "heat", alphaTarget: 0 });
      layout.ask({ kind: "release", index: layout.indexOf.get(event.subject.node.id) ?? -1 });
    });
}

export function drawGraphOnCanvas(
  element: HTMLCanvasElement,
  { nodes, links, selectedId, onSelect, onZoom }: DrawingOptions,
): Drawing {
  const canvas = select(element);
  const context = element.getContext("2d");
  let width = element.clientWidth || 800;
  let height = element.clientHeight || 600;
  let ratio = window.devicePixelRatio || 1;
  let fontFamily = "sans-serif";
  let transform = zoomTransform(element);
  const picker = nodePicker(nodes, GRAPH_LOOK.radius + STROKE / 2);

  let picture: HTMLImageElement | null = null;
  const sprites = { scale: 0, plain: null as HTMLCanvasElement | null, selected: null as HTMLCanvasElement | null };
  const spritesFor = (scale: number) => {
    if (sprites.scale !== scale) {
      sprites.scale = scale;
      sprites.plain = nodeSprite(COLOURS.fill, COLOURS.stroke, picture, scale);
      sprites.selected = nodeSprite(COLOURS.selected, COLOURS.selected, picture, scale);
    }
    return sprites;
  };

  let frame: number | null = null;
  const redraw = () => {
    frame = null;
    if (!context) return;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, element.width, element.height);

    paintNodes(context, element, {
      nodes,
      selectedId,
      transform,
      ratio,
      fontFamily,
      sprites: spritesFor(transform.k * ratio),
    });
  };
  const later = () => {
    frame ??= requestAnimationFrame(redraw);
  };

  // The links are painted by a worker on a canvas of their own, under this one.
  const linkLayer = document.createElement("canvas");
  linkLayer.setAttribute("aria-hidden", "true");
  linkLayer.style.cssText = "position:absolute;inset:0;width:100%;height:100%;pointer-events:none";
  element.before(linkLayer);
  const offscreen = linkLayer.transferControlToOffscreen();
  const painter = new Worker(new URL("./linkPainter.ts", import.meta.url), { type: "module" });
  const paint = (request: LinkPaintRequest, transfer: Transferable[] = []) => painter.postMessage(request, transfer);
  const showView = () => paint({ kind: "view", k: transform.k, x: transform.x, y: transform.y, width, height, ratio });

  const layout = startLayout(nodes, links, width, height, (positions) => {
    paint({ kind: "positions", positions }, [positions.buffer]);
    picker.moved();
    later();
  });
  paint({ kind: "start", canvas: offscreen, pairs: layout.pairs }, [offscreen]);

  const fit = () => {
    width = element.clientWidth || 800;
    height = element.clientHeight || 600;
    ratio = window.devicePixelRatio || 1;
    fontFamily = getComputedStyle(element).fontFamily || fontFamily;
    element.width = Math.round(width * ratio);
    element.height = Math.round(height * ratio);
    showView();
    later();
  };
  fit();
  const resizing = new ResizeObserver(fit);
  resizing.observe(element);

  const image = new Image();
  image.onload = () => {
    picture = image;
    sprites.scale = 0;
    later();
  };
  image.src = artworkImages.bookCoverDefault;

  /** The node under a point given in the canvas's own pixels. */
  const nodeAt = (point: [number, number]) => {
    const [x, y] = transform.invert(point);
    return picker.at(x, y);
  };

  const zooming = zoom<HTMLCanvasElement, unknown>()
    .scaleExtent(GRAPH_LOOK.scaleExtent)
    .on("zoom", (event: D3ZoomEvent<HTMLCanvasElement, unknown>) => {
      transform = event.transform;
      onZoom(event.transform.k);
      showView();
      later();
    });

  // The drag is bound before the zoom: a press on a node drags it, a press elsewhere pans.
  canvas
    .call(nodeDrag(layout, nodeAt, (point) => transform.invert(point)))
    .call(zooming)
    .on("click.pick", (event: MouseEvent) => {
      const node = nodeAt(pointer(event, element));
      if (!node) return;
      event.stopPropagation();
      onSelect(node);
    })
    .on("mousemove.pick", (event: MouseEvent) => {
      element.style.cursor = nodeAt(pointer(event, element)) ? "pointer" : "";
    });

  return {
    stop: () => {
      layout.stop();
      painter.terminate();
      linkLayer.remove();
      resizing.disconnect();
      image.onload = null;
      canvas.on("click.pick", null).on("mousemove.pick", null);
      if (frame !== null) cancelAnimationFrame(frame);
    },
    zoomBy: (factor) => canvas.transition().duration(GRAPH_LOOK.zoomMs).call(zooming.scaleBy, factor),
    resetZoom: () => canvas.transition().duration(GRAPH_LOOK.zoomMs).call(zooming.transform, zoomIdentity),
  };
}
