// The text of a content-editable element and places in it. While a block is
// edited its element holds the stored text itself; the browser may split it
// into several text nodes and add line-break elements or line containers,
// which are read back as line feeds. A last line-break element only holds an
// empty last line open and adds nothing.

interface Piece {
  node: Node;
  /** A text node's characters, or one line feed for a break. */
  text: string;
  start: number;
  isBreak: boolean;
}

const LINE_CONTAINERS = new Set(["DIV", "P", "LI"]);

function piecesOf(root: Node): Piece[] {
  const pieces: Piece[] = [];
  let length = 0;
  let endsWithBreak = true;
  const add = (node: Node, text: string, isBreak: boolean) => {
    pieces.push({ node, text, start: length, isBreak });
    length += text.length;
    if (text !== "") endsWithBreak = text.endsWith("\n");
  };
  const walk = (parent: Node) => {
    for (const child of Array.from(parent.childNodes)) {
      if (child.nodeType === Node.TEXT_NODE) {
        add(child, child.textContent ?? "", false);
      } else if (child.nodeName === "BR") {
        add(child, "\n", true);
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        if (LINE_CONTAINERS.has(child.nodeName) && length > 0 && !endsWithBreak) add(child, "\n", true);
        walk(child);
      }
    }
  };
  walk(root);
  const last = pieces[pieces.length - 1];
  if (last && last.node.nodeName === "BR") pieces.pop();
  return pieces;
}

/** The text an edited element holds. */
export function readEditableText(root: Node): string {
  return piecesOf(root)
    .map((piece) => piece.text)
    .join("");
}

/** Replaces the element's content with the text (and a holder for an empty last line). */
export function writeEditableText(root: HTMLElement, text: string): void {
  const nodes: Node[] = [];
  if (text !== "") nodes.push(document.createTextNode(text));
  if (text.endsWith("\n")) nodes.push(document.createElement("br"));
  root.replaceChildren(...nodes);
}

/** The point just after a piece: where a reader has taken in all of it. */
function endPointOf(piece: Piece): { node: Node; offset: number } {
  if (!piece.isBreak) return { node: piece.node, offset: piece.text.length };
  if (piece.node.nodeName !== "BR") return { node: piece.node, offset: 0 };
  const parent = piece.node.parentNode as Node;
  return { node: parent, offset: (Array.prototype.indexOf.call(parent.childNodes, piece.node) as number) + 1 };
}

/** The offset in the element's text of a point (node and offset) inside it, or null outside. */
export function textOffsetOf(root: Node, node: Node, offset: number): number | null {
  if (node !== root && !root.contains(node)) return null;
  const range = document.createRange();
  range.setStart(root, 0);
  range.setEnd(node, offset);
  let before = 0;
  for (const piece of piecesOf(root)) {
    if (piece.node === node && !piece.isBreak) return piece.start + Math.min(offset, piece.text.length);
    const end = endPointOf(piece);
    if (range.comparePoint(end.node, end.offset) !== 0) break;
    before = piece.start + piece.text.length;
  }
  return before;
}

/** For tests: the caret's offset in the element's text, or null when the selection is elsewhere. */
export function caretOffset(root: Node): number | null {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0 || !selection.focusNode) return null;
  return textOffsetOf(root, selection.focusNode, selection.focusOffset);
}

/** The DOM point at an offset of the element's text (the end when beyond it). */
function pointOf(root: HTMLElement, offset: number): { node: Node; offset: number } {
  const pieces = piecesOf(root);
  const inText = pieces.find((p) => !p.isBreak && offset >= p.start && offset <= p.start + p.text.length);
  const afterBreak = pieces.find((p) => p.isBreak && p.start + 1 === offset);
  return inText
    ? { node: inText.node, offset: offset - inText.start }
    : afterBreak
      ? endPointOf(afterBreak)
      : { node: root, offset: root.childNodes.length };
}

/** The offset in the element's text where the selection starts (its caret when collapsed), or null when it is elsewhere. */
export function selectionStartOffset(root: Node): number | null {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  return textOffsetOf(root, range.startContainer, range.startOffset);
}

/** Puts the caret at an offset of the element's text (the end when beyond it). */
export function setCaret(root: HTMLElement, offset: number): void {
  selectText(root, offset, offset);
}

/** Selects the element's text from the anchor offset to the focus offset (either way round). */
export function selectText(root: HTMLElement, anchor: number, focus: number): void {
  const selection = document.getSelection();
  if (!selection) return;
  const from = pointOf(root, anchor);
  const to = anchor === focus ? from : pointOf(root, focus);
  selection.setBaseAndExtent(from.node, from.offset, to.node, to.offset);
}

/** The DOM point under a screen position, where the browser offers one. */
export function pointAt(x: number, y: number): { node: Node; offset: number } | null {
  const doc = document as Document & {
    caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null;
    caretRangeFromPoint?: (x: number, y: number) => Range | null;
  };
  if (typeof doc.caretPositionFromPoint === "function") {
    const position = doc.caretPositionFromPoint(x, y);
    return position ? { node: position.offsetNode, offset: position.offset } : null;
  }
  if (typeof doc.caretRangeFromPoint === "function") {
    const range = doc.caretRangeFromPoint(x, y);
    return range ? { node: range.startContainer, offset: range.startOffset } : null;
  }
  return null;
}
