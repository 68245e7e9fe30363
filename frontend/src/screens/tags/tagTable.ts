// The tags screen's table, built from the tag lists of the live notes and the
// tasks: one entry per name as stored (case and blanks count), counted per
// kind, coloured by the order first seen and ordered by use.
import type { Document, Task } from "../../backend/records";

export const tagColors = [
  "electric-blue",
  "emerald",
  "sun",
  "electric-violet",
  "rose",
  "orange",
  "purple",
  "cyan",
] as const;
export type TagColor = (typeof tagColors)[number];

export interface TagEntry {
  name: string;
  documents: number;
  tasks: number;
  count: number;
  color: TagColor;
}

export function buildTagTable(documents: readonly Document[], tasks: readonly Task[]): TagEntry[] {
  const entries = new Map<string, TagEntry>();
  const count = (name: string, kind: "documents" | "tasks") => {
    let entry = entries.get(name);
    if (!entry) {
      entry = { name, documents: 0, tasks: 0, count: 0, color: tagColors[entries.size % tagColors.length]! };
      entries.set(name, entry);
    }
    entry[kind] += 1;
    entry.count += 1;
  };
  for (const document of documents) for (const tag of document.tags) count(tag, "documents");
  for (const task of tasks) for (const tag of task.tags) count(tag, "tasks");
  // Array sort is stable: equal counts keep the order first seen.
  return [...entries.values()].sort((a, b) => b.count - a.count);
}

/** The entries a search shows: all while it is blank, else the names holding it, ignoring case. */
export function filterTags(entries: readonly TagEntry[], search: string): TagEntry[] {
  if (search.trim() === "") return [...entries];
  const needle = search.toLowerCase();
  return entries.filter((entry) => entry.name.toLowerCase().includes(needle));
}

export function renamedMessage(from: string, to: string | null, changed: number): string {
  const items = `${changed} item${changed === 1 ? "" : "s"}`;
  return to === null ? `Deleted #${from} from ${items}.` : `Renamed #${from} to #${to} in ${items}.`;
}
