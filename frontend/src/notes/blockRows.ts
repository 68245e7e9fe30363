// The editor's block rows carry an element id made from the block's id; the
// in-note search, the outline and the footnotes panel scroll a row into view
// by it, and the selection toolbar shows only over a row. The keys move the
// caret into a row's view through it too.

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

/** Frames to wait for a row being drawn before giving up. */
const ROW_WAIT_FRAMES = 30;

/**
 * Scrolls a block's row smoothly into view. A row of a long note not drawn
 * yet is drawn first (with every row before it) and scrolled to once it is
 * there; nothing for a block the note does not show.
 */
export function scrollToBlock(blockId: string, block: ScrollLogicalPosition): void {
  const scroll = () => {
    const row = document.getElementById(blockRowId(blockId));
    row?.scrollIntoView?.({ behavior: "smooth", block });
    return row !== null;
  };
  if (scroll() || revealRows === null) return;
  revealRows();
  let frames = 0;
  const retry = () => {
    if (!scroll() && (frames += 1) < ROW_WAIT_FRAMES) requestAnimationFrame(retry);
  };
  requestAnimationFrame(retry);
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
