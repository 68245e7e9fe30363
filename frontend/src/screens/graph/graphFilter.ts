// The graph page's filter: what each control puts into the filter sent to
// the back-end, and the small texts drawn from a view.
import type { GraphFilter } from "../../backend/records";

export const MAX_HOPS = 4;
export const LABEL_LENGTH = 20;

/** The tags of the tags field: split at commas, trimmed, one leading "#" taken off, empty pieces dropped. */
export function tagsFromText(text: string): string[] {
  return text
    .split(",")
    .map((piece) => piece.trim().replace(/^#/, ""))
    .filter((tag) => tag !== "");
}

/** The number of filters in force; the hop count is not one of them. */
export function activeFilterCount(filter: GraphFilter): number {
  return [
    (filter.tags?.length ?? 0) > 0,
    Boolean(filter.folder_id),
    Boolean(filter.favorites_only),
    Boolean(filter.orphans_only),
    Boolean(filter.focus),
  ].filter(Boolean).length;
}

/** The filter after choosing a focus note, or the whole vault (null). */
export function withFocus(filter: GraphFilter, focus: string | null): GraphFilter {
  if (focus === null) return { ...filter, focus: null, depth: 0 };
  return { ...filter, focus, depth: filter.depth || 1 };
}

/** A node's label: the first characters of its title, with no ellipsis. */
export function nodeLabel(title: string): string {
  return Array.from(title || "Untitled")
    .slice(0, LABEL_LENGTH)
    .join("");
}

export const zoomPercent = (scale: number) => `${Math.round(scale * 100)}%`;

/** A link end's note id, before or after the simulation replaced it by its node. */
export const endId = (end: string | { id: string }) => (typeof end === "string" ? end : end.id);

export function connectionCount(
  links: ReadonlyArray<{ source: string | { id: string }; target: string | { id: string } }>,
  id: string,
): number {
  return links.filter((link) => endId(link.source) === id || endId(link.target) === id).length;
}

export const notesText = (n: number) => `${n} ${n === 1 ? "note" : "notes"}`;
