// Finds the node under a point of the canvas drawing from the layout's
// positions: a quadtree over the nodes, built again only after they moved.
import { quadtree, type Quadtree } from "d3-quadtree";

export interface Placed {
  x?: number;
  y?: number;
}

export interface Picker<T extends Placed> {
  /** The nodes have moved: the next look-up rebuilds the tree. */
  moved(): void;
  /** The node whose circle holds the point (content coordinates), the nearest one if circles overlap. */
  at(x: number, y: number): T | undefined;
}

export function nodePicker<T extends Placed>(nodes: readonly T[], radius: number): Picker<T> {
  let tree: Quadtree<T> | null = null;
  return {
    moved: () => {
      tree = null;
    },
    at: (x, y) => {
      tree ??= quadtree<T>(
        nodes as T[],
        (node) => node.x ?? 0,
        (node) => node.y ?? 0,
      );
      return tree.find(x, y, radius);
    },
  };
}
