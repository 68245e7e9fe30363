// The table of typing cases (typingCases.json) as the Chromium suite reads
// it: the cases, the key gaps, and how a stored note is compared with what a
// case expects. The desktop window's test reads the same file and compares
// the same way (src/shell/gtk/desktop_typing_test.cpp).
import { readFileSync } from "node:fs";

const table = JSON.parse(readFileSync(new URL("./typingCases.json", import.meta.url), "utf8"));

export const typingCases = table.cases;
export const keyGapsMs = table.keyGapsMs;

/** A stored block as a case names it: [type, text], a table's text its column names and rows joined by "/", each joined by "|". */
export function blockAsCase(block) {
  if (block.block_type !== "table") return [block.block_type, block.content];
  const { columns = [], rows = [] } = block.props?.table ?? {};
  return ["table", [columns, ...rows].map((cells) => cells.join("|")).join("/")];
}

/** Whether `text` matches a case's expected text: equal, or {like} with "*" for any run of characters. */
export function textMatches(text, expected) {
  if (typeof expected === "string") return text === expected;
  const parts = expected.like.split("*");
  if (!text.startsWith(parts[0])) return false;
  let at = parts[0].length;
  for (let i = 1; i < parts.length; i += 1) {
    const last = i === parts.length - 1;
    const found = last ? text.length - parts[i].length : text.indexOf(parts[i], at);
    if (found < at || (last && !text.endsWith(parts[i]))) return false;
    at = found + parts[i].length;
  }
  return true;
}

/** Whether a stored note (its title and blocks as [type, text]) holds what `expected` names. */
export function noteMatches(note, expected) {
  if (expected.title !== undefined && !textMatches(note.title ?? "", expected.title)) return false;
  if (expected.blocks === undefined) return true;
  return (
    note.blocks.length === expected.blocks.length &&
    expected.blocks.every(([type, text], i) => note.blocks[i][0] === type && textMatches(note.blocks[i][1], text))
  );
}
