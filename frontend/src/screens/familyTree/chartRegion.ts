// The part of a card chart that is drawn: what the view shows and half a
// view more on every side, its edges snapped outwards to a grid. A chart of
// a large tree is far wider than its area even at the smallest zoom, so
// drawing only the cards near the view keeps a new chart (an import, a
// reload, the Chart tab chosen again) to the cost of what can be seen. A
// small pan or zoom keeps the same part; a card comes into the part before
// it comes into view. The export copies the drawing, and the file shows the
// view alone, so it shows the same.
import { CARD_HEIGHT, CARD_WIDTH, type CardLayout } from "./chartLayouts";
import type { Size, ViewTransform } from "./viewTransform";

/** A box of drawing units: left and top inclusive, right and bottom exclusive. */
export interface ChartRegion {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The grid the region's edges snap to, in drawing units. */
const GRID = 512;

export function drawnRegion(view: ViewTransform, area: Size): ChartRegion {
  const width = area.width / view.k;
  const height = area.height / view.k;
  const left = -view.x / view.k;
  const top = -view.y / view.k;
  return {
    left: Math.floor((left - width / 2) / GRID) * GRID,
    top: Math.floor((top - height / 2) / GRID) * GRID,
    right: Math.ceil((left + width * 1.5) / GRID) * GRID,
    bottom: Math.ceil((top + height * 1.5) / GRID) * GRID,
  };
}

/** Whether a box of drawing units reaches into the region. */
export function reaches(region: ChartRegion, x: number, y: number, width: number, height: number): boolean {
  return x < region.right && x + width > region.left && y < region.bottom && y + height > region.top;
}

/** The places in the layout's nodes of the cards that reach into the region, in layout order. */
export function cardsInRegion(layout: CardLayout, region: ChartRegion): number[] {
  const found: number[] = [];
  layout.nodes.forEach((node, at) => {
    if (reaches(region, node.x, node.y, CARD_WIDTH, CARD_HEIGHT)) found.push(at);
  });
  return found;
}
