// The editable elements of the block editor's rows, by block id, and the
// block that takes the focus once it is shown (a block just made, or one
// just moved, with the caret where it stood).
import { useLayoutEffect, useRef } from "react";
import type { Block } from "../../backend/records";
import type { EditableHandle } from "./EditableBlock";

export interface BlockFocus {
  /** The editable element of a block's row, when it has one. */
  handle(id: string): EditableHandle | undefined;
  /** A row's element came (a handle) or went (null). */
  register(id: string, handle: EditableHandle | null): void;
  /** The block takes the focus in the commit that shows it, the caret at its end or at an offset. */
  focusWhenShown(id: string, caret?: "end" | number): void;
  /** A block's current text: its element's while it is edited. */
  textOf(block: Block): string;
  /** Rewrites a block's current text and puts the result in its element. */
  rewriteText(block: Block, rewrite: (text: string) => string): string;
}

export function useBlockFocus(): BlockFocus {
  const handles = useRef(new Map<string, EditableHandle>());
  const focusNext = useRef<{ id: string; caret: "end" | number } | null>(null);

  // A block just made or moved takes the focus in the same commit that shows it.
  useLayoutEffect(() => {
    const next = focusNext.current;
    if (next === null) return;
    const handle = handles.current.get(next.id);
    if (handle) {
      focusNext.current = null;
      handle.focus(next.caret);
    }
  });

  return {
    handle: (id) => handles.current.get(id),
    register(id, handle) {
      if (handle) handles.current.set(id, handle);
      else if (handles.current.get(id)) handles.current.delete(id);
    },
    focusWhenShown(id, caret = "end") {
      focusNext.current = { id, caret };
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
