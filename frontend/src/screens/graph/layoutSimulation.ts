// The force layout of the graph, apart from any drawing: the simulation with
// the page's forces over plain points, stepped by its owner. The layout
// worker runs it off the page's thread.
import {
  forceCenter,
  forceCollide,
  forceLink,
  forceManyBody,
  forceSimulation,
  type Simulation,
  type SimulationNodeDatum,
} from "d3-force";

export const LAYOUT_FORCES = { linkDistance: 120, chargeStrength: -400, collisionRadius: 50 };

export interface LayoutStart {
  /** x, y per node; NaN where the node has no position yet. */
  positions: Float64Array;
  /** Source and target node index per link. */
  links: Int32Array;
  width: number;
  height: number;
}

export type LayoutPoint = SimulationNodeDatum & { index: number };

export function layoutSimulation({ positions, links, width, height }: LayoutStart): Simulation<LayoutPoint, undefined> {
  const points: LayoutPoint[] = [];
  for (let i = 0; i < positions.length / 2; i += 1) {
    const x = positions[2 * i] ?? Number.NaN;
    const y = positions[2 * i + 1] ?? Number.NaN;
    points.push(Number.isNaN(x) || Number.isNaN(y) ? { index: i } : { index: i, x, y });
  }
  const pairs = [];
  for (let i = 0; i + 1 < links.length; i += 2) pairs.push({ source: links[i] ?? 0, target: links[i + 1] ?? 0 });
  return forceSimulation(points)
    .force(
      "link",
      forceLink<LayoutPoint, { source: number; target: number }>(pairs).distance(LAYOUT_FORCES.linkDistance),
    )
    .force("charge", forceManyBody().strength(LAYOUT_FORCES.chargeStrength))
    .force("center", forceCenter(width / 2, height / 2))
    .force("collision", forceCollide(LAYOUT_FORCES.collisionRadius))
    .stop();
}

/** The points' positions as x, y pairs. */
export function positionsOf(points: readonly LayoutPoint[]): Float64Array {
  const out = new Float64Array(points.length * 2);
  points.forEach((point, i) => {
    out[2 * i] = point.x ?? 0;
    out[2 * i + 1] = point.y ?? 0;
  });
  return out;
}

/** Whether the simulation still moves: warm, or held warm by a drag. */
export const isWarm = (simulation: Simulation<LayoutPoint, undefined>) =>
  simulation.alpha() >= simulation.alphaMin() || simulation.alphaTarget() > 0;
