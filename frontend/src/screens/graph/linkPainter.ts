// Paints the links of a large graph on a canvas handed over by the page, off
// the page's thread: stroking thousands of lines costs more than a frame
// when the browser rasterises in software, and here it holds up no input,
// no animation and no drawing of the nodes. The latest positions and view
// the page sent are painted as soon as the previous painting is done.
import { crossesBox } from "./linkCulling";

export type LinkPaintRequest =
  | { kind: "start"; canvas: OffscreenCanvas; pairs: Int32Array }
  | { kind: "positions"; positions: Float64Array }
  | { kind: "view"; k: number; x: number; y: number; width: number; height: number; ratio: number };

let canvas: OffscreenCanvas | null = null;
let pairs: Int32Array = new Int32Array(0);
let positions: Float64Array | null = null;
let view = { k: 1, x: 0, y: 0, width: 800, height: 600, ratio: 1 };
let pending = false;

function paint() {
  pending = false;
  const context = canvas?.getContext("2d");
  if (!canvas || !context) return;
  const { k, x, y, width, height, ratio } = view;
  const pixelsWide = Math.round(width * ratio);
  const pixelsHigh = Math.round(height * ratio);
  if (canvas.width !== pixelsWide || canvas.height !== pixelsHigh) {
    canvas.width = pixelsWide;
    canvas.height = pixelsHigh;
  }
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (!positions) return;
  context.setTransform(k * ratio, 0, 0, k * ratio, x * ratio, y * ratio);
  // One path for all links that may cross the visible area, stroked with the gradient laid over the drawing area.
  const left = (-2 - x) / k;
  const top = (-2 - y) / k;
  const right = (width + 2 - x) / k;
  const bottom = (height + 2 - y) / k;
  context.beginPath();
  for (let i = 0; i + 1 < pairs.length; i += 2) {
    const a = 2 * (pairs[i] ?? 0);
    const b = 2 * (pairs[i + 1] ?? 0);
    const ax = positions[a] ?? 0;
    const ay = positions[a + 1] ?? 0;
    const bx = positions[b] ?? 0;
    const by = positions[b + 1] ?? 0;
    if (Math.max(ax, bx) < left || Math.min(ax, bx) > right || Math.max(ay, by) < top || Math.min(ay, by) > bottom)
      continue;
    if (!crossesBox(ax, ay, bx, by, left, top, right, bottom)) continue;
    context.moveTo(ax, ay);
    context.lineTo(bx, by);
  }
  const gradient = context.createLinearGradient(0, 0, width, height);
  gradient.addColorStop(0, "rgba(0, 162, 255, 0.8)");
  gradient.addColorStop(1, "rgba(75, 60, 255, 0.6)");
  context.strokeStyle = gradient;
  context.lineWidth = 2;
  context.lineCap = "round";
  context.stroke();
}

self.onmessage = (event: MessageEvent<LinkPaintRequest>) => {
  const request = event.data;
  if (request.kind === "start") {
    canvas = request.canvas;
    pairs = request.pairs;
  } else if (request.kind === "positions") {
    positions = request.positions;
  } else {
    view = request;
  }
  if (!pending) {
    pending = true;
    setTimeout(paint, 0);
  }
};
