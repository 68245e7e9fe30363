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

/** The attribute on the field where a new block of its kind takes its first text, when that is not its first field (a new table's first cell). */
export const BLOCK_FIELD_ATTRIBUTE = "data-block-field";

const viewOf = (blockId: string) =>
  document.getElementById(blockRowId(blockId))?.querySelector(`[${BLOCK_VIEW_ATTRIBUTE}]`) ?? null;

/** The first field of a block that is no text block that takes text (an input or text area); none for a row not shown. */
export function textFieldOf(blockId: string): HTMLInputElement | HTMLTextAreaElement | null {
  return viewOf(blockId)?.querySelector<HTMLInputElement | HTMLTextAreaElement>("input, textarea") ?? null;
}

/** Where a block just given its kind takes its first text: the marked field, else its first text field. */
export function newBlockFieldOf(blockId: string): HTMLElement | null {
  return viewOf(blockId)?.querySelector<HTMLElement>(`[${BLOCK_FIELD_ATTRIBUTE}]`) ?? textFieldOf(blockId);
}

/**
 * The field that takes the focus when the caret moves to a block that is no
 * text block (a table, a player's address, a card): its text field, else its
 * first control; none for a row not shown.
 */
export function firstFieldOf(blockId: string): HTMLElement | null {
  return (
    textFieldOf(blockId) ??
    viewOf(blockId)?.querySelector<HTMLElement>("button, a[href], [tabindex]:not([tabindex='-1'])") ??
    null
  );
}

/** Focuses a field with the caret at its start or end (a field that keeps no caret, a URL field, keeps the engine's). */
export function focusField(field: HTMLElement, caret: "start" | "end"): void {
  field.focus();
  if (!(field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement)) return;
  const at = caret === "start" ? 0 : field.value.length;
  try {
    field.setSelectionRange(at, at);
  } catch {
    // Inputs of some types (url, email) have no selection to set.
  }
}

/**
 * Where the focus goes to stand in a block's row: its text, else the first
 * field of its view; none for a row not shown.
 */
export function blockFocusTarget(blockId: string): HTMLElement | null {
  const row = document.getElementById(blockRowId(blockId));
  return row?.querySelector<HTMLElement>("[data-block-input]") ?? firstFieldOf(blockId);
}
