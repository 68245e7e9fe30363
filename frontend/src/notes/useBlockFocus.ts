// The editable elements of the block editor's rows, by block id, and the
// block that takes the focus once it is shown (a block just made, or the
// one before a block just deleted).
import { useLayoutEffect, useRef } from "react";
import type { Block } from "../backend/records";
import type { EditableHandle } from "./EditableBlock";

export interface BlockFocus {
  /** The editable element of a block's row, when it has one. */
  handle(id: string): EditableHandle | undefined;
  /** A row's element came (a handle) or went (null). */
  register(id: string, handle: EditableHandle | null): void;
  /** The block takes the focus in the commit that shows it. */
  focusWhenShown(id: string): void;
  /** A block's current text: its element's while it is edited. */
  textOf(block: Block): string;
  /** Rewrites a block's current text and puts the result in its element. */
  rewriteText(block: Block, rewrite: (text: string) => string): string;
}

export function useBlockFocus(): BlockFocus {
  const handles = useRef(new Map<string, EditableHandle>());
  const focusNext = useRef<string | null>(null);

  // A block just made takes the focus in the same commit that shows it.
  useLayoutEffect(() => {
    const id = focusNext.current;
    if (id === null) return;
    const handle = handles.current.get(id);
    if (handle) {
      focusNext.current = null;
      handle.focus("end");
    }
  });

  return {
    handle: (id) => handles.current.get(id),
    register(id, handle) {
      if (handle) handles.current.set(id, handle);
      else if (handles.current.get(id)) handles.current.delete(id);
    },
    focusWhenShown(id) {
      focusNext.current = id;
    },
    textOf: (block) => handles.current.get(block.id)?.text() ?? block.content,
    rewriteText(block, rewrite) {
      const handle = handles.current.get(block.id);
      const text = rewrite(handle ? handle.text() : block.content);
      handle?.setText(text);
      return text;
    },
  };
}
