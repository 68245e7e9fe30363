// Drag to reorder: a row's handle starts the drag, the row under it shows as
// the drop target, and a drop hands the dragged and the target block to the
// editor, which shows the new order at once and stores it in one call.
import { useRef, useState, type DragEvent } from "react";

export interface BlockDrag {
  /** The block shown as the drop target, if any. */
  dropTarget: string | null;
  dragStart(event: DragEvent, id: string): void;
  dragEnd(): void;
  dragOver(event: DragEvent, id: string): void;
  dragLeave(id: string): void;
  drop(event: DragEvent, targetId: string): void;
}

/** `move` runs on a drop with the dragged block and the block it was dropped on. */
export function useBlockDrag(move: (sourceId: string, targetId: string) => void): BlockDrag {
  const dragged = useRef<string | null>(null);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  return {
    dropTarget,
    dragStart(event, id) {
      dragged.current = id;
      event.dataTransfer.setData("text/plain", id);
      event.dataTransfer.effectAllowed = "move";
    },
    dragEnd() {
      dragged.current = null;
      setDropTarget(null);
    },
    dragOver(event, id) {
      if (dragged.current === null) return;
      event.preventDefault();
      setDropTarget((target) => (target === id ? target : id));
    },
    dragLeave: (id) => setDropTarget((target) => (target === id ? null : target)),
    drop(event, targetId) {
      event.preventDefault();
      setDropTarget(null);
      const source = dragged.current;
      dragged.current = null;
      if (source !== null) move(source, targetId);
    },
  };
}
