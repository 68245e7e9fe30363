// The editor's block rows carry an element id made from the block's id; the
// in-note search, the outline and the footnotes panel scroll a row into view
// by it, and the selection toolbar shows only over a row.

export const BLOCK_ROW_PREFIX = "block-";

/** The element id of a block's row. */
export const blockRowId = (blockId: string) => `${BLOCK_ROW_PREFIX}${blockId}`;

/** Scrolls a block's row smoothly into view; nothing when the row is not shown. */
export function scrollToBlock(blockId: string, block: ScrollLogicalPosition): void {
  document.getElementById(blockRowId(blockId))?.scrollIntoView?.({ behavior: "smooth", block });
}
