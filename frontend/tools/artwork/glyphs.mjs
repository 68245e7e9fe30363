// Icon glyphs from the Lucide set installed with lucide-react: each icon's
// published shape list, turned into polylines for stroking.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const iconFolder = fileURLToPath(new URL("../../node_modules/lucide-react/dist/esm/icons/", import.meta.url));

/** The icon's shape list: [["path", {d}], ["circle", {cx, cy, r}], ...] in a 24 x 24 box. */
export function iconNode(name) {
  const source = readFileSync(`${iconFolder}${name}.mjs`, "utf8");
  const start = source.indexOf("const __iconData = {");
  const end = source.indexOf("\n};", start);
  if (start < 0 || end < 0) throw new Error(`unexpected layout of the icon file ${name}`);
  // The file's data literal, read as a JavaScript expression.
  const literal = source.slice(start + "const __iconData = ".length, end + 2);
  return new Function(`return (${literal});`)().node;
}

function arcPoints(x1, y1, rx, ry, angle, largeArc, sweep, x2, y2) {
  // Endpoint to centre form of an elliptical arc.
  if (rx === 0 || ry === 0) return [[x2, y2]];
  const phi = (angle * Math.PI) / 180;
  const cos = Math.cos(phi);
  const sin = Math.sin(phi);
  const dx = (x1 - x2) / 2;
  const dy = (y1 - y2) / 2;
  const x1p = cos * dx + sin * dy;
  const y1p = -sin * dx + cos * dy;
  rx = Math.abs(rx);
  ry = Math.abs(ry);
  const lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {
    rx *= Math.sqrt(lambda);
    ry *= Math.sqrt(lambda);
  }
  const numerator = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const denominator = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  let factor = Math.sqrt(Math.max(0, numerator / denominator));
  if (largeArc === sweep) factor = -factor;
  const cxp = (factor * rx * y1p) / ry;
  const cyp = (-factor * ry * x1p) / rx;
  const cx = cos * cxp - sin * cyp + (x1 + x2) / 2;
  const cy = sin * cxp + cos * cyp + (y1 + y2) / 2;
  const angleOf = (ux, uy, vx, vy) => {
    const a = Math.atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return a;
  };
  const theta1 = angleOf(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  let delta = angleOf((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  if (!sweep && delta > 0) delta -= 2 * Math.PI;
  if (sweep && delta < 0) delta += 2 * Math.PI;
  const steps = Math.max(4, Math.ceil((Math.abs(delta) / (Math.PI / 2)) * 12));
  const points = [];
  for (let i = 1; i <= steps; i++) {
    const t = theta1 + (delta * i) / steps;
    const ex = rx * Math.cos(t);
    const ey = ry * Math.sin(t);
    points.push([cos * ex - sin * ey + cx, sin * ex + cos * ey + cy]);
  }
  return points;
}

function pathTokens(d) {
  const tokens = [];
  const pattern = /([MmLlHhVvCcSsQqTtAaZz])|(-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)/g;
  let match;
  while ((match = pattern.exec(d)) !== null) tokens.push(match[1] ?? Number(match[2]));
  return tokens;
}

/** Flattens SVG path data into polylines. */
export function flattenPath(d) {
  const tokens = pathTokens(d);
  const lines = [];
  let current = null;
  let x = 0;
  let y = 0;
  let startX = 0;
  let startY = 0;
  let lastControl = null;
  let lastQuad = null;
  let command = "";
  let i = 0;
  const take = () => tokens[i++];
  const isNumber = () => typeof tokens[i] === "number";
  const lineTo = (nx, ny) => {
    current.push([nx, ny]);
    x = nx;
    y = ny;
  };
  while (i < tokens.length) {
    if (typeof tokens[i] === "string") command = take();
    const relative = command === command.toLowerCase();
    const ox = relative ? x : 0;
    const oy = relative ? y : 0;
    switch (command.toUpperCase()) {
      case "M": {
        const nx = take() + ox;
        const ny = take() + oy;
        current = [[nx, ny]];
        lines.push(current);
        x = startX = nx;
        y = startY = ny;
        command = relative ? "l" : "L";
        lastControl = lastQuad = null;
        break;
      }
      case "L":
        lineTo(take() + ox, take() + oy);
        lastControl = lastQuad = null;
        break;
      case "H":
        lineTo(take() + ox, y);
        lastControl = lastQuad = null;
        break;
      case "V":
        lineTo(x, take() + oy);
        lastControl = lastQuad = null;
        break;
      case "C":
      case "S": {
        let c1x;
        let c1y;
        if (command.toUpperCase() === "C") {
          c1x = take() + ox;
          c1y = take() + oy;
        } else {
          c1x = lastControl ? 2 * x - lastControl[0] : x;
          c1y = lastControl ? 2 * y - lastControl[1] : y;
        }
        const c2x = take() + ox;
        const c2y = take() + oy;
        const ex = take() + ox;
        const ey = take() + oy;
        const sx = x;
        const sy = y;
        for (let s = 1; s <= 16; s++) {
          const t = s / 16;
          const u = 1 - t;
          current.push([
            u * u * u * sx + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * ex,
            u * u * u * sy + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ey,
          ]);
        }
        x = ex;
        y = ey;
        lastControl = [c2x, c2y];
        lastQuad = null;
        break;
      }
      case "Q":
      case "T": {
        let qx;
        let qy;
        if (command.toUpperCase() === "Q") {
          qx = take() + ox;
          qy = take() + oy;
        } else {
          qx = lastQuad ? 2 * x - lastQuad[0] : x;
          qy = lastQuad ? 2 * y - lastQuad[1] : y;
        }
        const ex = take() + ox;
        const ey = take() + oy;
        const sx = x;
        const sy = y;
        for (let s = 1; s <= 12; s++) {
          const t = s / 12;
          const u = 1 - t;
          current.push([u * u * sx + 2 * u * t * qx + t * t * ex, u * u * sy + 2 * u * t * qy + t * t * ey]);
        }
        x = ex;
        y = ey;
        lastQuad = [qx, qy];
        lastControl = null;
        break;
      }
      case "A": {
        const rx = take();
        const ry = take();
        const rotation = take();
        const large = take();
        const sweep = take();
        const ex = take() + ox;
        const ey = take() + oy;
        for (const point of arcPoints(x, y, rx, ry, rotation, large, sweep, ex, ey)) current.push(point);
        x = ex;
        y = ey;
        lastControl = lastQuad = null;
        break;
      }
      case "Z":
        current.push([startX, startY]);
        x = startX;
        y = startY;
        lastControl = lastQuad = null;
        // A drawing command after Z starts from the subpath's start.
        current = [[x, y]];
        lines.push(current);
        if (isNumber()) throw new Error("numbers after a closed path");
        break;
      default:
        throw new Error(`unknown path command ${command}`);
    }
  }
  return lines.filter((line) => line.length > 1);
}

function ellipse(cx, cy, rx, ry) {
  const points = [];
  for (let s = 0; s <= 64; s++) {
    const t = (s / 64) * 2 * Math.PI;
    points.push([cx + rx * Math.cos(t), cy + ry * Math.sin(t)]);
  }
  return points;
}

function roundedRect(x, y, w, h, rx, ry) {
  if (!rx && !ry) return [[x, y], [x + w, y], [x + w, y + h], [x, y + h], [x, y]];
  const r = Math.min(rx || ry, w / 2, h / 2);
  const d = `M${x + r} ${y}H${x + w - r}A${r} ${r} 0 0 1 ${x + w} ${y + r}V${y + h - r}A${r} ${r} 0 0 1 ${x + w - r} ${y + h}H${x + r}A${r} ${r} 0 0 1 ${x} ${y + h - r}V${y + r}A${r} ${r} 0 0 1 ${x + r} ${y}Z`;
  return flattenPath(d)[0];
}

const numbers = (text) => text.trim().split(/[\s,]+/).map(Number);

/** Polylines of an icon in its 24 x 24 box. */
export function iconPolylines(name) {
  const lines = [];
  for (const [tag, a] of iconNode(name)) {
    const n = (key) => Number(a[key] ?? 0);
    switch (tag) {
      case "path":
        lines.push(...flattenPath(a.d));
        break;
      case "circle":
        lines.push(ellipse(n("cx"), n("cy"), n("r"), n("r")));
        break;
      case "ellipse":
        lines.push(ellipse(n("cx"), n("cy"), n("rx"), n("ry")));
        break;
      case "rect":
        lines.push(roundedRect(n("x"), n("y"), n("width"), n("height"), n("rx"), n("ry")));
        break;
      case "line":
        lines.push([[n("x1"), n("y1")], [n("x2"), n("y2")]]);
        break;
      case "polyline":
      case "polygon": {
        const values = numbers(a.points);
        const points = [];
        for (let k = 0; k + 1 < values.length; k += 2) points.push([values[k], values[k + 1]]);
        if (tag === "polygon") points.push(points[0]);
        lines.push(points);
        break;
      }
      default:
        throw new Error(`unknown icon element ${tag} in ${name}`);
    }
  }
  return lines;
}

/** The icon's polylines placed in a square of the given size at (x, y). */
export function placedIcon(name, x, y, size) {
  const scale = size / 24;
  return iconPolylines(name).map((line) => line.map(([px, py]) => [x + px * scale, y + py * scale]));
}
