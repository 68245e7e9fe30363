// Draws a large graph on a canvas: every link and node is painted once a
// frame from the layout's positions, with the pan and zoom applied as one
// transform. A whole SVG of thousands of elements (each circle with its
// glow) costs the browser far more than a frame to repaint; the canvas
// costs one stroke for all links and one copy of a ready-made picture per
// node. Picking and dragging find the node under the pointer in a quadtree
// of the positions.
import * as d3 from "d3";
import { artworkImages } from "../../theme/artwork";
import { nodeLabel } from "./graphFilter";
import { COLOURS, GRAPH_LOOK, type Drawing, type DrawingOptions, type LayoutNode } from "./graphDrawing";
import { startLayout } from "./graphLayout";
import { nodePicker } from "./graphPicking";
import { crossesBox } from "./linkCulling";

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

export function drawGraphOnCanvas(element: HTMLCanvasElement, { nodes, links, selectedId, onSelect, onZoom }: DrawingOptions): Drawing {
  const canvas = d3.select(element);
  const context = element.getContext("2d");
  let width = element.clientWidth || 800;
  let height = element.clientHeight || 600;
  let ratio = window.devicePixelRatio || 1;
  let fontFamily = "sans-serif";
  let transform = d3.zoomTransform(element);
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

    // All links in one path, stroked with the gradient laid over the drawing area.
    const k = transform.k * ratio;
    context.setTransform(k, 0, 0, k, transform.x * ratio, transform.y * ratio);
    const gradient = context.createLinearGradient(0, 0, width, height);
    gradient.addColorStop(0, "rgba(0, 162, 255, 0.8)");
    gradient.addColorStop(1, "rgba(75, 60, 255, 0.6)");
    // Only links that may cross the visible area are stroked: rasterising the rest is most of the cost.
    const [left, top] = transform.invert([-2, -2]);
    const [right, bottom] = transform.invert([width + 2, height + 2]);
    context.beginPath();
    for (let i = 0; i + 1 < layout.pairs.length; i += 2) {
      const a = nodes[layout.pairs[i] ?? 0];
      const b = nodes[layout.pairs[i + 1] ?? 0];
      const ax = a?.x ?? 0;
      const ay = a?.y ?? 0;
      const bx = b?.x ?? 0;
      const by = b?.y ?? 0;
      if (Math.max(ax, bx) < left || Math.min(ax, bx) > right || Math.max(ay, by) < top || Math.min(ay, by) > bottom) continue;
      if (!crossesBox(ax, ay, bx, by, left, top, right, bottom)) continue;
      context.moveTo(ax, ay);
      context.lineTo(bx, by);
    }
    context.strokeStyle = gradient;
    context.lineWidth = 2;
    context.lineCap = "round";
    context.stroke();

    // The nodes in device pixels: a copy of the ready picture per node, then its label.
    context.setTransform(1, 0, 0, 1, 0, 0);
    const { plain, selected } = spritesFor(k);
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
  };
  const later = () => {
    frame ??= requestAnimationFrame(redraw);
  };

  const layout = startLayout(nodes, links, width, height, () => {
    picker.moved();
    later();
  });

  const fit = () => {
    width = element.clientWidth || 800;
    height = element.clientHeight || 600;
    ratio = window.devicePixelRatio || 1;
    fontFamily = getComputedStyle(element).fontFamily || fontFamily;
    element.width = Math.round(width * ratio);
    element.height = Math.round(height * ratio);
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

  const zoom = d3
    .zoom<HTMLCanvasElement, unknown>()
    .scaleExtent(GRAPH_LOOK.scaleExtent)
    .on("zoom", (event: d3.D3ZoomEvent<HTMLCanvasElement, unknown>) => {
      transform = event.transform;
      onZoom(event.transform.k);
      later();
    });

  // The drag is bound before the zoom: a press on a node drags it, a press elsewhere pans.
  type Grip = { node: LayoutNode; x: number; y: number };
  const pin = (node: LayoutNode, x: number, y: number) => layout.ask({ kind: "pin", index: layout.indexOf.get(node.id) ?? -1, x, y });
  canvas
    .call(
      d3
        .drag<HTMLCanvasElement, unknown, Grip | undefined>()
        .subject((event: d3.D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
          const node = nodeAt([event.x, event.y]);
          return node ? { node, x: event.x, y: event.y } : undefined;
        })
        .on("start", (event: d3.D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
          if (!event.active) layout.ask({ kind: "heat", alphaTarget: GRAPH_LOOK.dragAlphaTarget });
          pin(event.subject.node, event.subject.node.x ?? 0, event.subject.node.y ?? 0);
        })
        .on("drag", (event: d3.D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
          const [x, y] = transform.invert([event.x, event.y]);
          pin(event.subject.node, x, y);
        })
        .on("end", (event: d3.D3DragEvent<HTMLCanvasElement, unknown, Grip>) => {
          if (!event.active) layout.ask({ kind: "heat", alphaTarget: 0 });
          layout.ask({ kind: "release", index: layout.indexOf.get(event.subject.node.id) ?? -1 });
        }),
    )
    .call(zoom)
    .on("click.pick", (event: MouseEvent) => {
      const node = nodeAt(d3.pointer(event, element));
      if (!node) return;
      event.stopPropagation();
      onSelect(node);
    })
    .on("mousemove.pick", (event: MouseEvent) => {
      element.style.cursor = nodeAt(d3.pointer(event, element)) ? "pointer" : "";
    });

  return {
    stop: () => {
      layout.stop();
      resizing.disconnect();
      image.onload = null;
      canvas.on("click.pick", null).on("mousemove.pick", null);
      if (frame !== null) cancelAnimationFrame(frame);
    },
    zoomBy: (factor) => canvas.transition().duration(GRAPH_LOOK.zoomMs).call(zoom.scaleBy, factor),
    resetZoom: () => canvas.transition().duration(GRAPH_LOOK.zoomMs).call(zoom.transform, d3.zoomIdentity),
  };
}
