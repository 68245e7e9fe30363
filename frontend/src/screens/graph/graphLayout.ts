// The page's side of the force layout: hands the nodes and links to the
// layout worker and writes the positions it reports back onto the nodes.
// Both drawings of the graph (SVG and canvas) lay out through this.
import type { GraphNode } from "../../backend/records";
import { endId } from "./graphFilter";
import type { LayoutReport, LayoutRequest } from "./layoutWorker";

/** A node as the layout moves it: its place, once the layout has given it one. */
export type LayoutNode = GraphNode & { x?: number; y?: number };
export interface LayoutLink {
  source: string;
  target: string;
}

export interface Layout {
  /** Source and target node index per drawn link (links with an unknown end left out). */
  pairs: Int32Array;
  indexOf: Map<string, number>;
  ask(request: LayoutRequest): void;
  stop(): void;
}

export function startLayout(
  nodes: LayoutNode[],
  links: LayoutLink[],
  width: number,
  height: number,
  onMoved: (positions: Float64Array) => void,
): Layout {
  const indexOf = new Map(nodes.map((node, i) => [node.id, i]));
  const ends: number[] = [];
  for (const link of links) {
    const a = indexOf.get(endId(link.source));
    const b = indexOf.get(endId(link.target));
    if (a !== undefined && b !== undefined) ends.push(a, b);
  }
  const pairs = Int32Array.from(ends);
  const start = new Float64Array(nodes.length * 2);
  nodes.forEach((node, i) => {
    start[2 * i] = node.x ?? Number.NaN;
    start[2 * i + 1] = node.y ?? Number.NaN;
  });
  const worker = new Worker(new URL("./layoutWorker.ts", import.meta.url), { type: "module" });
  const ask = (request: LayoutRequest) => worker.postMessage(request);
  worker.onmessage = (event: MessageEvent<LayoutReport>) => {
    const { positions } = event.data;
    nodes.forEach((node, i) => {
      node.x = positions[2 * i] ?? 0;
      node.y = positions[2 * i + 1] ?? 0;
    });
    onMoved(positions);
  };
  ask({ kind: "start", positions: start, links: pairs, width, height });
  return {
    pairs,
    indexOf,
    ask,
    stop: () => {
      ask({ kind: "stop" });
      worker.terminate();
    },
  };
}
