// Which view shows a block, and the targets that embed and nested-page
// blocks name.
import type { Block } from "../../backend/records";

export type BlockView =
  "video" | "audio" | "gallery" | "group" | "attachment" | "nestedPage" | "table" | "embed" | "editable";

const hasNestedLink = (text: string) => text.includes("[[block:") || text.includes("[[page:");

/** The note or section an embed block transcludes: the text between "![[" and "]]" of the trimmed text. */
export function embedTarget(text: string): string | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith("![[") || !trimmed.endsWith("]]") || trimmed.length < 6) return null;
  return trimmed.slice(3, -2);
}

/** The view of a block, tested in a fixed order. */
export function blockViewOf(block: Pick<Block, "block_type" | "content">): BlockView {
  switch (block.block_type) {
    case "video":
    case "audio":
    case "gallery":
    case "group":
    case "attachment":
      return block.block_type;
  }
  if (hasNestedLink(block.content)) return "nestedPage";
  if (block.block_type === "table") return "table";
  if (embedTarget(block.content) !== null) return "embed";
  return "editable";
}

/** The note id of the first "[[page:" or "[[block:" link closed by "]]", or none. */
export function nestedPageId(text: string): string | null {
  let best: { at: number; close: number; size: number } | null = null;
  for (const opener of ["[[page:", "[[block:"]) {
    // Only the first of each kind can be the first closed one: "]]" after a
    // later one also stands after the first.
    const at = text.indexOf(opener);
    const close = at < 0 ? -1 : text.indexOf("]]", at + opener.length);
    if (close >= 0 && (!best || at < best.at)) best = { at, close, size: opener.length };
  }
  if (!best) return null;
  const id = text.slice(best.at + best.size, best.close);
  return id === "" ? null : id;
}

/** The stored text of a nested-page link to a note. */
export const nestedPageLink = (documentId: string) => `[[page:${documentId}]]`;
