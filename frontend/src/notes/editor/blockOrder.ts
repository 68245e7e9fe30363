// The order of a note's blocks as the editor shows it and as it is stored:
// the stored order is the order shown when every block's position is its
// index. A new order is sent whole in one `reorder_blocks` call.
import type { Block } from "../../backend/records";

/** The list with the item inserted at the index (at the end when beyond it). */
export function insertAt<T>(list: readonly T[], index: number, item: T): T[] {
  const at = Math.max(0, Math.min(index, list.length));
  return [...list.slice(0, at), item, ...list.slice(at)];
}

/** The list with the item at `from` taken out and put at the former index of `to`. */
export function moveTo<T>(list: readonly T[], from: number, to: number): T[] {
  const moved = [...list];
  const [item] = moved.splice(from, 1);
  moved.splice(to, 0, item as T);
  return moved;
}

/** Whether every block's stored position is its index in the list. */
export function orderIsStored(list: readonly Pick<Block, "position">[]): boolean {
  return list.every((block, index) => block.position === index);
}

/** The list with every block named in `order` at the position of its place there; other blocks as they are. */
export function withPlaces(list: readonly Block[], order: readonly string[]): Block[] {
  const places = new Map(order.map((id, index) => [id, index]));
  return list.map((block) => {
    const place = places.get(block.id);
    return place === undefined || place === block.position ? block : { ...block, position: place };
  });
}
