// Where the chart's group stands in its area: fitting the chart and zooming
// about a point. Panning and zooming change nothing but this transform.

export interface ViewTransform {
  x: number;
  y: number;
  k: number;
}

export interface Size {
  width: number;
  height: number;
}

export const FIT_MIN = 0.12;
export const FIT_MAX = 1.6;
export const ZOOM_MIN = 0.12;
export const ZOOM_MAX = 3;
export const WHEEL_FACTOR = 1.12;
export const BUTTON_FACTOR = 1.2;

const held = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** The chart scaled into the area with a small margin and centred; null for an empty chart. */
export function fitted(area: Size, chart: Size): ViewTransform | null {
  if (chart.width <= 0 || chart.height <= 0) return null;
  const k = held(Math.min(area.width / chart.width, area.height / chart.height) * 0.94, FIT_MIN, FIT_MAX);
  return { k, x: (area.width - chart.width * k) / 2, y: (area.height - chart.height * k) / 2 };
}

/** Zoomed by `factor` about the anchor (a, b): the point under the anchor stays. */
export function zoomed(view: ViewTransform, factor: number, a: number, b: number): ViewTransform {
  const k = held(view.k * factor, ZOOM_MIN, ZOOM_MAX);
  return { k, x: a - ((a - view.x) * k) / view.k, y: b - ((b - view.y) * k) / view.k };
}

export const transformText = (view: ViewTransform) => `translate(${view.x} ${view.y}) scale(${view.k})`;
