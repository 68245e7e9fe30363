// A tiny software canvas: straight-alpha float pixels, source-over painting
// with coverage from signed distances (one pixel of anti-aliasing).

export function hex(colour, alpha = 1) {
  const value = colour.replace("#", "");
  return [
    parseInt(value.slice(0, 2), 16) / 255,
    parseInt(value.slice(2, 4), 16) / 255,
    parseInt(value.slice(4, 6), 16) / 255,
    alpha,
  ];
}

export function mix(a, b, t) {
  return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t];
}

const clamp01 = (v) => (v < 0 ? 0 : v > 1 ? 1 : v);

/** A paint: a function of the pixel centre giving [r, g, b, a]. */
export const solid = (colour) => () => colour;

/** A linear gradient from (x0, y0) to (x1, y1) through the given stops [[t, colour], ...]. */
export function linear(x0, y0, x1, y1, stops) {
  const dx = x1 - x0;
  const dy = y1 - y0;
  const length2 = dx * dx + dy * dy || 1;
  return (x, y) => {
    const t = clamp01(((x - x0) * dx + (y - y0) * dy) / length2);
    for (let i = 1; i < stops.length; i++) {
      const [t1, c1] = stops[i];
      const [t0, c0] = stops[i - 1];
      if (t <= t1) return mix(c0, c1, t1 === t0 ? 0 : (t - t0) / (t1 - t0));
    }
    return stops[stops.length - 1][1];
  };
}

/** A radial glow: the colour at the centre fading to nothing at the radius. */
export function radial(cx, cy, radius, colour, falloff = 2) {
  return (x, y) => {
    const d = Math.hypot(x - cx, y - cy) / radius;
    const t = d >= 1 ? 0 : Math.pow(1 - d, falloff);
    return [colour[0], colour[1], colour[2], colour[3] * t];
  };
}

/** The signed distance to a rounded rectangle's edge, negative inside. */
function roundRectDistance(x, y, w, h, r) {
  const cx = x + w / 2;
  const cy = y + h / 2;
  const hx = w / 2 - r;
  const hy = h / 2 - r;
  return (px, py) => {
    const qx = Math.abs(px - cx) - hx;
    const qy = Math.abs(py - cy) - hy;
    return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
  };
}

/** Signed distance to a simple polygon (negative inside), points in order. */
function polygonDistance(points) {
  return (px, py) => {
    let best = Infinity;
    let inside = false;
    for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
      const [ax, ay] = points[j];
      const [bx, by] = points[i];
      const ex = bx - ax;
      const ey = by - ay;
      const t = clamp01(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey));
      best = Math.min(best, Math.hypot(px - ax - t * ex, py - ay - t * ey));
      if (ay > py !== by > py && px < ax + ((py - ay) / (by - ay)) * ex) inside = !inside;
    }
    return inside ? -best : best;
  };
}

export class Canvas {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.data = new Float32Array(width * height * 4);
  }

  /** Paints one pixel with the paint's colour at the given coverage. */
  blend(x, y, colour, coverage) {
    const alpha = colour[3] * coverage;
    if (alpha <= 0) return;
    const i = (y * this.width + x) * 4;
    const d = this.data;
    const base = d[i + 3];
    const out = alpha + base * (1 - alpha);
    if (out <= 0) return;
    for (let k = 0; k < 3; k++) d[i + k] = (colour[k] * alpha + d[i + k] * base * (1 - alpha)) / out;
    d[i + 3] = out;
  }

  /** Fills the region whose signed distance is negative, within a box. */
  fillSdf(sdf, paint, box = [0, 0, this.width, this.height]) {
    const x0 = Math.max(0, Math.floor(box[0]));
    const y0 = Math.max(0, Math.floor(box[1]));
    const x1 = Math.min(this.width, Math.ceil(box[2]));
    const y1 = Math.min(this.height, Math.ceil(box[3]));
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const px = x + 0.5;
        const py = y + 0.5;
        const coverage = clamp01(0.5 - sdf(px, py));
        if (coverage > 0) this.blend(x, y, paint(px, py), coverage);
      }
    }
  }

  fillRect(x, y, w, h, paint) {
    this.fillRoundRect(x, y, w, h, 0, paint);
  }

  fillRoundRect(x, y, w, h, r, paint) {
    this.fillSdf(roundRectDistance(x, y, w, h, r), paint, [x - 1, y - 1, x + w + 1, y + h + 1]);
  }

  /** A ring of the given width along the edge of a rounded rectangle. */
  strokeRoundRect(x, y, w, h, r, width, paint) {
    const distance = roundRectDistance(x, y, w, h, r);
    this.fillSdf((px, py) => Math.abs(distance(px, py) + width / 2) - width / 2, paint, [x - 1, y - 1, x + w + 1, y + h + 1]);
  }

  fillPolygon(points, paint) {
    const xs = points.map((p) => p[0]);
    const ys = points.map((p) => p[1]);
    this.fillSdf(polygonDistance(points), paint, [Math.min(...xs) - 1, Math.min(...ys) - 1, Math.max(...xs) + 1, Math.max(...ys) + 1]);
  }

  fillCircle(cx, cy, r, paint) {
    this.fillSdf((px, py) => Math.hypot(px - cx, py - cy) - r, paint, [cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1]);
  }

  strokeCircle(cx, cy, r, width, paint) {
    const outer = r + width / 2 + 1;
    this.fillSdf((px, py) => Math.abs(Math.hypot(px - cx, py - cy) - r) - width / 2, paint, [cx - outer, cy - outer, cx + outer, cy + outer]);
  }

  /** Paints a whole-canvas glow or gradient (no shape edge). */
  wash(paint) {
    this.fillSdf(() => -1, paint);
  }

  /**
   * Strokes polylines with round caps and joins. Coverage of overlapping
   * segments is combined by maximum, so joins do not darken.
   */
  strokePolylines(polylines, width, paint) {
    const half = width / 2;
    const mask = new Float32Array(this.width * this.height);
    let minX = this.width;
    let minY = this.height;
    let maxX = 0;
    let maxY = 0;
    for (const points of polylines) {
      const segments = points.length === 1 ? [[points[0], points[0]]] : points.slice(1).map((p, i) => [points[i], p]);
      for (const [a, b] of segments) {
        const bx0 = Math.max(0, Math.floor(Math.min(a[0], b[0]) - half - 1));
        const by0 = Math.max(0, Math.floor(Math.min(a[1], b[1]) - half - 1));
        const bx1 = Math.min(this.width, Math.ceil(Math.max(a[0], b[0]) + half + 1));
        const by1 = Math.min(this.height, Math.ceil(Math.max(a[1], b[1]) + half + 1));
        minX = Math.min(minX, bx0);
        minY = Math.min(minY, by0);
        maxX = Math.max(maxX, bx1);
        maxY = Math.max(maxY, by1);
        const dx = b[0] - a[0];
        const dy = b[1] - a[1];
        const length2 = dx * dx + dy * dy;
        for (let y = by0; y < by1; y++) {
          for (let x = bx0; x < bx1; x++) {
            const px = x + 0.5 - a[0];
            const py = y + 0.5 - a[1];
            const t = length2 === 0 ? 0 : clamp01((px * dx + py * dy) / length2);
            const d = Math.hypot(px - t * dx, py - t * dy);
            const coverage = clamp01(half - d + 0.5);
            const i = y * this.width + x;
            if (coverage > mask[i]) mask[i] = coverage;
          }
        }
      }
    }
    for (let y = minY; y < maxY; y++) {
      for (let x = minX; x < maxX; x++) {
        const coverage = mask[y * this.width + x];
        if (coverage > 0) this.blend(x, y, paint(x + 0.5, y + 0.5), coverage);
      }
    }
  }

  /** The pixels as 8-bit RGBA bytes. */
  toBytes() {
    const bytes = new Uint8Array(this.width * this.height * 4);
    for (let i = 0; i < this.data.length; i++) bytes[i] = Math.round(clamp01(this.data[i]) * 255);
    return bytes;
  }
}
