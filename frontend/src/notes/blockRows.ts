// The editor's block rows carry an element id made from the block's id; the
// in-note search, the outline and the footnotes panel scroll a row into view
// by it, and the selection toolbar shows only over a row. The keys move the
// caret into a row's view through it too.

export const BLOCK_ROW_PREFIX = "block-";

/** The element id of a block's row. */
export const blockRowId = (blockId: string) => `${BLOCK_ROW_PREFIX}${blockId}`;

/** Scrolls a block's row smoothly into view; nothing when the row is not shown. */
export function scrollToBlock(blockId: string, block: ScrollLogicalPosition): void {
  document.getElementById(blockRowId(blockId))?.scrollIntoView?.({ behavior: "smooth", block });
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
