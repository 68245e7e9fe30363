// Runs the graph's force layout off the page's thread: ticks until the
// simulation cools and posts the positions after every tick; the page draws
// the latest of them once per frame. Dragging pins a node and keeps the
// simulation warm until it is let go.
import type { Simulation } from "d3-force";
import { isWarm, layoutSimulation, positionsOf, type LayoutPoint, type LayoutStart } from "./layoutSimulation";

export type LayoutRequest =
  | ({ kind: "start" } & LayoutStart)
  | { kind: "pin"; index: number; x: number; y: number }
  | { kind: "release"; index: number }
  | { kind: "heat"; alphaTarget: number }
  | { kind: "stop" };

export interface LayoutReport {
  positions: Float64Array;
  /** False once the simulation has cooled and no more reports follow until it is heated again. */
  moving: boolean;
}

let simulation: Simulation<LayoutPoint, undefined> | null = null;
let pending: ReturnType<typeof setTimeout> | null = null;

function report(moving: boolean) {
  if (!simulation) return;
  const positions = positionsOf(simulation.nodes());
  (self as unknown as Worker).postMessage({ positions, moving } satisfies LayoutReport, [positions.buffer]);
}

function step() {
  pending = null;
  if (!simulation) return;
  simulation.tick();
  const moving = isWarm(simulation);
  report(moving);
  if (moving) pending = setTimeout(step, 0);
}

function run() {
  if (pending === null && simulation && isWarm(simulation)) pending = setTimeout(step, 0);
}

self.onmessage = (event: MessageEvent<LayoutRequest>) => {
  const request = event.data;
  if (request.kind === "start") {
    simulation = layoutSimulation(request);
    run();
    return;
  }
  if (!simulation) return;
  const point = "index" in request ? simulation.nodes()[request.index] : undefined;
  switch (request.kind) {
    case "pin":
      if (point) {
        point.fx = request.x;
        point.fy = request.y;
      }
      break;
    case "release":
      if (point) {
        point.fx = null;
        point.fy = null;
      }
      break;
    case "heat":
      simulation.alphaTarget(request.alphaTarget);
      break;
    case "stop":
      simulation = null;
      if (pending !== null) clearTimeout(pending);
      pending = null;
      return;
  }
  run();
};
