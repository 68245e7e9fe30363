// Inline formatting of the selected text: the selection inside an edited
// block is replaced, as if typed, by the format's marker, the text and the
// marker again, so the block's own input handling and saving run.
import { FORMAT_MARKERS, type InlineFormat } from "./inlineSyntax";
import { readEditableText, setCaret, textOffsetOf } from "../editableText";

/** Whether a block input is being edited (its text, not its shown form, is in the element). */
export function isEditing(input: Element): boolean {
  const mode = input.getAttribute("contenteditable");
  return mode === "" || mode === "true" || mode === "plaintext-only";
}

/** The edited block input holding the whole selection, or none. */
function editedInputOf(range: Range): HTMLElement | null {
  const start = range.startContainer;
  const element = start.nodeType === Node.ELEMENT_NODE ? (start as Element) : start.parentElement;
  const input = element?.closest<HTMLElement>("[data-block-input]") ?? null;
  if (!input || !isEditing(input) || !input.contains(range.endContainer)) return null;
  return input;
}

/** Types text over the selection: the editing command where the browser has it, else by hand. */
export function typeOverSelection(input: HTMLElement, text: string): void {
  if (typeof document.execCommand === "function" && document.execCommand("insertText", false, text)) return;
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0) return;
  const range = selection.getRangeAt(0);
  const at = textOffsetOf(input, range.startContainer, range.startOffset) ?? 0;
  range.deleteContents();
  range.insertNode(document.createTextNode(text));
  input.normalize();
  setCaret(input, at + text.length);
  input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: text }));
}

/** Wraps the selection in a format's markers; false when no block text is selected. */
export function wrapSelection(format: InlineFormat): boolean {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return false;
  const range = selection.getRangeAt(0);
  const input = editedInputOf(range);
  if (!input) return false;
  const start = textOffsetOf(input, range.startContainer, range.startOffset);
  const end = textOffsetOf(input, range.endContainer, range.endOffset);
  if (start === null || end === null || end <= start) return false;
  const selected = readEditableText(input).slice(start, end);
  const marker = FORMAT_MARKERS[format];
  typeOverSelection(input, `${marker}${selected}${marker}`);
  return true;
}
