// The "/" block-type menu, the placeholders of empty blocks and the text
// changes of the "@" and "[[" link pickers.
import type { Document } from "../../backend/records";
import { ownEntry } from "../ownEntry";

export interface BlockMenuEntry {
  type: string;
  label: string;
  description: string;
}

export const blockTypeMenu: readonly BlockMenuEntry[] = [
  { type: "text", label: "Text", description: "Plain text block" },
  { type: "heading1", label: "Heading 1", description: "Large section heading" },
  { type: "heading2", label: "Heading 2", description: "Medium section heading" },
  { type: "heading3", label: "Heading 3", description: "Small section heading" },
  { type: "bulletList", label: "Bullet List", description: "Unordered list" },
  { type: "numberedList", label: "Numbered List", description: "Ordered list" },
  { type: "task", label: "To-do", description: "Checkbox task item" },
  { type: "quote", label: "Quote", description: "Quote or callout" },
  { type: "code", label: "Code Block", description: "Code snippet" },
  { type: "divider", label: "Divider", description: "Horizontal line" },
  { type: "callout", label: "Callout", description: "Highlighted note" },
  { type: "toggle", label: "Toggle", description: "Collapsible content" },
  { type: "image", label: "Image", description: "Embed an image" },
  { type: "gallery", label: "Gallery", description: "Image gallery grid" },
  { type: "table", label: "Table", description: "Data table" },
  { type: "video", label: "Video", description: "Embed YouTube, Vimeo, or video URL" },
  { type: "audio", label: "Audio", description: "Embed audio file or URL" },
  { type: "group", label: "Group", description: "Group multiple blocks together" },
  { type: "attachment", label: "Attachment", description: "Attach a file or document" },
];

// What a screen reader calls a block's text field: the kind's name in the
// menu, but a task is a "Task" (the menu offers it as "To-do").
const SPOKEN_KINDS: Readonly<Record<string, string>> = { task: "Task" };

/** The name of a block's editable field for a screen reader: its kind ("Heading 1", "Quote", "Task"); "Text" for a kind the menu does not offer. */
export function blockKindName(type: string): string {
  return ownEntry(SPOKEN_KINDS, type) ?? blockTypeMenu.find((entry) => entry.type === type)?.label ?? "Text";
}

/** The name of a task's box for a screen reader: the task's text, or "Task" while it has none. */
export function taskBoxName(text: string): string {
  const words = text.trim();
  return words === "" ? blockKindName("task") : words;
}

export const blockPlaceholders: Readonly<Record<string, string>> = {
  text: "Type '/' for commands, '@' to link documents...",
  heading1: "Heading 1",
  heading2: "Heading 2",
  heading3: "Heading 3",
  bulletList: "List item",
  numberedList: "List item",
  task: "To-do",
  quote: "Quote",
  code: "Code",
  image: "Image URL or upload",
  callout: "Callout",
  toggle: "Toggle",
  table: "Table",
  video: "Video URL (YouTube, Vimeo, etc.)",
  audio: "Audio URL or upload",
  gallery: "Add image URLs (one per line)",
  group: "Group title (optional)",
  attachment: "File URL or path",
};

/**
 * The menu entries whose label, type or description holds the filter (every
 * entry for none). An entry whose label or type is the filter itself comes
 * first, so Enter on "/callout" makes a Callout rather than the Quote whose
 * description names callouts; the others keep the menu's order.
 */
export function filterBlockMenu(filter: string): BlockMenuEntry[] {
  const wanted = filter.toLowerCase();
  const matching = blockTypeMenu.filter((entry) =>
    [entry.label, entry.type, entry.description].some((field) => field.toLowerCase().includes(wanted)),
  );
  const named = (entry: BlockMenuEntry) =>
    wanted !== "" && (entry.label.toLowerCase() === wanted || entry.type.toLowerCase() === wanted);
  return [...matching.filter(named), ...matching.filter((entry) => !named(entry))];
}

/**
 * Whether a "/" typed with the selection starting at `caret` opens the menu:
 * only at the start of the text or after white space, so a "/" inside a word,
 * a path or an address stays text.
 */
export function opensBlockMenu(text: string, caret: number): boolean {
  return caret <= 0 || /\s/.test(text.charAt(caret - 1));
}

/**
 * The filter of an open "/" menu after an input, or null when the menu closes:
 * the "/" is gone, the filter holds a blank, or no entry matches it. Enter then
 * does what it does in any text.
 */
export function blockMenuFilter(text: string): string | null {
  if (!text.includes("/")) return null;
  const filter = textAfterLast(text, "/");
  if (/\s/.test(filter) || filterBlockMenu(filter).length === 0) return null;
  return filter;
}

/** The lower-cased text after the last occurrence of a sign ("/" or "@"); empty without one. */
export function textAfterLast(text: string, sign: string): string {
  const at = text.lastIndexOf(sign);
  return at < 0 ? "" : text.slice(at + sign.length).toLowerCase();
}

/**
 * The query of an open "@" picker: the text after the last "@". A blank right
 * after the "@" (nothing typed yet) means the "@" was text: none then, and
 * the picker closes.
 */
export function mentionQuery(text: string): string | null {
  const query = textAfterLast(text, "@");
  return /^\s/.test(query) ? null : query;
}

/** The query of an open wiki link: the text after the last "[[" when no "]]" follows it; none otherwise. */
export function openWikiLinkQuery(text: string): string | null {
  const at = text.lastIndexOf("[[");
  if (at < 0 || text.indexOf("]]", at + 2) >= 0) return null;
  return text.slice(at + 2).toLowerCase();
}

/** A block's text with a chosen type: cut at the last "/" and trimmed at the end. */
export function textBeforeSlash(text: string): string {
  const at = text.lastIndexOf("/");
  return (at < 0 ? text : text.slice(0, at)).trimEnd();
}

export const PICKER_SIZE = 5;

/** The notes a picker offers: the first five whose title holds the query. */
export function pickerNotes(documents: readonly Document[], query: string): Document[] {
  const wanted = query.toLowerCase();
  return documents.filter((doc) => doc.title.toLowerCase().includes(wanted)).slice(0, PICKER_SIZE);
}

/** One option of a picker: a note, or the page picker's entry that writes a link to the query. */
export type PickerOption = { note: Document } | { create: string };

/** A picker's options in order: its notes, then (when `offersCreate` and the query is not empty) Create. */
export function pickerOptions(documents: readonly Document[], query: string, offersCreate: boolean): PickerOption[] {
  const notes: PickerOption[] = pickerNotes(documents, query).map((note) => ({ note }));
  return offersCreate && query !== "" ? [...notes, { create: query }] : notes;
}

export const mentionOf = (doc: Pick<Document, "id" | "title">) => `@[${doc.title}](doc:${doc.id})`;
export const wikiLinkOf = (title: string) => `[[${title}]]`;

/** Replaces the end of the text from its last "@" (no other "@", no line break after it) with a mention. */
export function insertMention(text: string, doc: Pick<Document, "id" | "title">): string {
  const at = text.lastIndexOf("@");
  if (at < 0 || /[\n\r]/.test(text.slice(at))) return text;
  return text.slice(0, at) + mentionOf(doc);
}

/** Replaces the end of the text from its last "[[" (no closing bracket after it) with a wiki link. */
export function insertWikiLink(text: string, title: string): string {
  const at = text.lastIndexOf("[[");
  if (at < 0 || text.slice(at).includes("]")) return text;
  return text.slice(0, at) + wikiLinkOf(title);
}
