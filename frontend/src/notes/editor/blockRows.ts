// The editor's block rows carry an element id made from the block's id; the
// in-note search, the outline and the footnotes panel scroll a row into view
// by it, and the selection toolbar shows only over a row. The keys move the
// caret into a row's view through it too.
import { aimAtRow, type Landing } from "./scrollAim";

export const BLOCK_ROW_PREFIX = "block-";

/** The element id of a block's row. */
export const blockRowId = (blockId: string) => `${BLOCK_ROW_PREFIX}${blockId}`;

// The open editor's way to draw every row of a long note it has not drawn yet.
let revealRows: (() => void) | null = null;

/** Makes `reveal` the way to draw every row; answers the function that takes it back. */
export function revealRowsWith(reveal: () => void): () => void {
  revealRows = reveal;
  return () => {
    if (revealRows === reveal) revealRows = null;
  };
}

/**
 * Scrolls a block's row smoothly to where `landing` says (scrollAim.ts: it
 * keeps aiming while the rows between lay out). A row of a long note not
 * drawn yet is drawn first (with every row before it); nothing for a block
 * the note does not show.
 */
export function scrollToBlock(blockId: string, landing: Landing): void {
  const find = () => document.getElementById(blockRowId(blockId));
  if (find() === null) revealRows?.();
  aimAtRow(find, landing);
}

/** The attribute on the part of a row that shows the block itself (not its handles and buttons). */
export const BLOCK_VIEW_ATTRIBUTE = "data-block-view";

/**
 * The field that takes the focus when the caret moves to a block that is no
 * text block (a table, a player's address, a card): the first input or text
 * area of its view, else its first control; none for a row not shown.
 */
export function firstFieldOf(blockId: string): HTMLElement | null {
  const view = document.getElementById(blockRowId(blockId))?.querySelector(`[${BLOCK_VIEW_ATTRIBUTE}]`);
  if (!view) return null;
  return (
    view.querySelector<HTMLElement>("input, textarea") ??
    view.querySelector<HTMLElement>("button, a[href], [tabindex]:not([tabindex='-1'])")
  );
}

/**
 * Where the focus goes to stand in a block's row: its text, else the first
 * field of its view; none for a row not shown.
 */
export function blockFocusTarget(blockId: string): HTMLElement | null {
  const row = document.getElementById(blockRowId(blockId));
  return row?.querySelector<HTMLElement>("[data-block-input]") ?? firstFieldOf(blockId);
}
