// The editable elements of the block editor's rows, by block id, and where
// the keys go: into a block (its text, else the first field of its view), to
// the place above the first block (the note's title), and to a block once it
// is shown (a block just made, one just moved with the caret where it stood,
// one that took a new type from the "/" menu).
import { useLayoutEffect, useRef } from "react";
import type { Block } from "../../backend/records";
import { firstFieldOf, focusField, newBlockFieldOf, textFieldOf } from "./blockRows";
import type { EditableHandle } from "./EditableBlock";

/** Where the caret goes in a block: its start, its end or an offset in its text. */
export type Caret = "start" | "end" | number;

export interface BlockFocus {
  /** The editable element of a block's row, when it has one. */
  handle(id: string): EditableHandle | undefined;
  /** A row's element came (a handle) or went (null). */
  register(id: string, handle: EditableHandle | null): void;
  /**
   * The way the keys go into a block: its text, else the first field of its
   * view (with `textOnly`, only a field that takes text, not a button of a
   * card); none when the block has neither or its row is not shown. The one
   * rule for the arrows, Backspace and the title's Enter. With `whenShown` a
   * field is focused in the next commit of the editor rather than now: the
   * desktop window's engine resets the caret of a field focused just before
   * the rows around it change.
   */
  entry(
    id: string,
    options?: { caret?: "start" | "end"; textOnly?: boolean; whenShown?: boolean },
  ): (() => void) | null;
  /** Puts the keys in the place above the first block (the note's title); false when there is none. */
  above(): boolean;
  /**
   * The block takes the focus in the commit that shows it: in its text, the
   * caret at its end or at an offset, or (`field`) where the view it now has
   * takes its first text (a new table's first cell, a player's address).
   */
  focusWhenShown(id: string, caret?: Caret, where?: "text" | "field"): void;
  /** A block's current text: its element's while it is edited. */
  textOf(block: Block): string;
  /** Rewrites a block's current text and puts the result in its element. */
  rewriteText(block: Block, rewrite: (text: string) => string): string;
}

export function useBlockFocus(focusAbove?: () => boolean): BlockFocus {
  const handles = useRef(new Map<string, EditableHandle>());
  // The block to focus once shown: in its text, or in the field `field` finds.
  const focusNext = useRef<{ id: string; caret: Caret; field: (() => HTMLElement | null) | null } | null>(null);
  const above = useRef(focusAbove);
  above.current = focusAbove;

  // A block just made, moved or retyped takes the focus in the same commit that
  // shows it; a commit that does not show it yet (its new view) leaves the wish.
  useLayoutEffect(() => {
    const next = focusNext.current;
    if (next === null) return;
    const handle = handles.current.get(next.id);
    if (next.field === null && handle) {
      focusNext.current = null;
      handle.focus(next.caret);
    } else if (next.field !== null && !handle) {
      const field = next.field();
      if (field) {
        focusNext.current = null;
        focusField(field, next.caret === "start" ? "start" : "end");
      }
    }
  });

  return {
    handle: (id) => handles.current.get(id),
    register(id, handle) {
      if (handle) handles.current.set(id, handle);
      else if (handles.current.get(id)) handles.current.delete(id);
    },
    entry(id, { caret = "end", textOnly = false, whenShown = false } = {}) {
      const handle = handles.current.get(id);
      if (handle) return () => handle.focus(caret);
      const find = () => (textOnly ? textFieldOf(id) : firstFieldOf(id));
      const field = find();
      if (!field) return null;
      if (whenShown) return () => void (focusNext.current = { id, caret, field: find });
      return () => focusField(field, caret);
    },
    above: () => above.current?.() ?? false,
    focusWhenShown(id, caret = "end", where = "text") {
      const field = () => newBlockFieldOf(id) ?? firstFieldOf(id);
      focusNext.current = { id, caret, field: where === "field" ? field : null };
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
