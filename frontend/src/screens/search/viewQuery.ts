// The search page's own view operators, sort:, group: and show:. They never
// reach the back-end: a query holding one draws the matching notes as a
// table of note fields, sorted and grouped here.
import type { Document } from "../../backend/records";

export interface ViewSort {
  field: string;
  direction: "asc" | "desc";
}

export interface QueryViewSpec {
  /** The query without its view operators, tokens joined by single blanks. */
  text: string;
  sort: ViewSort | null;
  group: string | null;
  columns: string[];
}

/** Splits at white space outside double quotes; the quotes stay in their token. */
export function splitViewTokens(query: string): string[] {
  const tokens: string[] = [];
  let current = "";
  let quoted = false;
  for (const ch of query) {
    if (ch === '"') {
      quoted = !quoted;
      current += ch;
    } else if (!quoted && /\s/u.test(ch)) {
      if (current) tokens.push(current);
      current = "";
    } else {
      current += ch;
    }
  }
  if (current) tokens.push(current);
  return tokens;
}

const VIEW_OPERATOR = /^(sort|group|show):([\s\S]*)$/i;

export function normalizeViewField(name: string): string {
  const trimmed = name.trim();
  const prop = /^(?:property|prop)[.:](.+)$/is.exec(trimmed);
  return prop ? `prop.${(prop[1] ?? "").trim()}` : trimmed;
}

export function parseSortSpec(value: string): ViewSort | null {
  let rest = value.trim();
  if (!rest) return null;
  let direction: ViewSort["direction"] = "asc";
  const worded = /^([\s\S]*?):(asc|desc)$/i.exec(rest);
  if (rest.endsWith("-")) {
    direction = "desc";
    rest = rest.slice(0, -1);
  } else if (rest.endsWith("+")) {
    rest = rest.slice(0, -1);
  } else if (worded) {
    direction = (worded[2] ?? "").toLowerCase() as ViewSort["direction"];
    rest = worded[1] ?? "";
  }
  rest = rest.trim();
  return rest ? { field: normalizeViewField(rest), direction } : null;
}

export function parseViewQuery(query: string): QueryViewSpec {
  const spec: QueryViewSpec = { text: "", sort: null, group: null, columns: [] };
  const rest: string[] = [];
  for (const token of splitViewTokens(query)) {
    const operator = VIEW_OPERATOR.exec(token);
    if (!operator) {
      rest.push(token);
      continue;
    }
    const name = (operator[1] ?? "").toLowerCase();
    const value = (operator[2] ?? "").trim();
    if (name === "sort") {
      spec.sort = parseSortSpec(value) ?? spec.sort;
    } else if (name === "group") {
      if (value) spec.group = normalizeViewField(value);
    } else if (value) {
      for (const piece of value.split(",")) {
        const field = normalizeViewField(piece);
        if (field && !spec.columns.includes(field)) spec.columns.push(field);
      }
    }
  }
  spec.text = rest.join(" ").trim();
  return spec;
}

export const isViewQuery = (spec: QueryViewSpec) =>
  spec.sort !== null || spec.group !== null || spec.columns.length > 0;

const BUILT_IN_FIELDS = new Set(["title", "tags", "folder", "favorite", "daily", "created", "updated", "words"]);

function propertyText(note: Document, name: string): string {
  const value = note.properties?.[name];
  if (value === undefined || value === null) return "";
  return typeof value === "string" ? value : typeof value === "object" ? JSON.stringify(value) : String(value);
}

export function wordCount(text: string): number {
  const trimmed = text.trim();
  return trimmed ? trimmed.split(/\s+/u).length : 0;
}

/** The text a view shows for a field of a note. */
export function viewFieldValue(note: Document, field: string, folderNames: ReadonlyMap<string, string>): string {
  if (field.startsWith("prop.")) return propertyText(note, field.slice("prop.".length));
  if (!BUILT_IN_FIELDS.has(field)) return propertyText(note, field);
  switch (field) {
    case "title":
      return note.title ?? "";
    case "tags":
      return note.tags.join(", ");
    case "folder":
      return (note.folder_id !== null && folderNames.get(note.folder_id)) || "";
    case "favorite":
      return note.is_favorite ? "yes" : "";
    case "daily":
      return note.is_daily ? "yes" : "";
    case "created":
      return (note.created_at ?? "").slice(0, 10);
    case "updated":
      return (note.updated_at ?? "").slice(0, 10);
    default:
      return String(wordCount(note.content ?? ""));
  }
}

export function viewFieldLabel(field: string): string {
  if (field.startsWith("prop.")) return field.slice("prop.".length);
  return field.charAt(0).toUpperCase() + field.slice(1);
}

const MAX_DEFAULT_COLUMNS = 6;

/** The first property names met in the rows, as "prop." fields. */
export function defaultViewColumns(rows: readonly Document[]): string[] {
  const names: string[] = [];
  for (const row of rows) {
    for (const name of Object.keys(row.properties ?? {})) {
      if (names.length === MAX_DEFAULT_COLUMNS) return names.map((n) => `prop.${n}`);
      if (!names.includes(name)) names.push(name);
    }
  }
  return names.map((n) => `prop.${n}`);
}

const NUMBER = /^-?\d+(\.\d+)?$/;
const natural = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });
const plain = new Intl.Collator(undefined);

export function compareViewValues(a: string, b: string, field: string): number {
  if (field === "created" || field === "updated") return plain.compare(a, b);
  if (NUMBER.test(a) && NUMBER.test(b)) return Number(a) - Number(b);
  return natural.compare(a, b);
}

export function sortViewRows(
  rows: readonly Document[],
  sort: ViewSort | null,
  folderNames: ReadonlyMap<string, string>,
): Document[] {
  if (!sort) return [...rows];
  const keyed = rows.map((row) => ({ row, key: viewFieldValue(row, sort.field, folderNames) }));
  keyed.sort((x, y) => {
    if (!x.key || !y.key) return (x.key ? 0 : 1) - (y.key ? 0 : 1);
    const order = compareViewValues(x.key, y.key, sort.field);
    return sort.direction === "desc" ? -order : order;
  });
  return keyed.map((k) => k.row);
}

export const NO_VALUE_GROUP = "—";

export interface ViewGroup {
  key: string;
  rows: Document[];
}

export function groupViewRows(
  rows: readonly Document[],
  field: string | null,
  folderNames: ReadonlyMap<string, string>,
): ViewGroup[] {
  if (!field) return [{ key: "", rows: [...rows] }];
  const groups = new Map<string, Document[]>();
  for (const row of rows) {
    const key = viewFieldValue(row, field, folderNames) || NO_VALUE_GROUP;
    const group = groups.get(key);
    if (group) group.push(row);
    else groups.set(key, [row]);
  }
  return [...groups.entries()]
    .map(([key, members]) => ({ key, rows: members }))
    .sort((x, y) => {
      if (x.key === NO_VALUE_GROUP || y.key === NO_VALUE_GROUP) {
        return (x.key === NO_VALUE_GROUP ? 1 : 0) - (y.key === NO_VALUE_GROUP ? 1 : 0);
      }
      return compareViewValues(x.key, y.key, field);
    });
}

export interface QueryView {
  columns: string[];
  groups: ViewGroup[];
  total: number;
}

const newestFirst = (a: Document, b: Document) =>
  a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : 0;

/** The table of a view: the notes (only the matches when `matchIds` is given), sorted, with columns and groups. */
export function buildQueryView(
  notes: readonly Document[],
  spec: QueryViewSpec,
  matchIds: ReadonlySet<string> | null,
  folderNames: ReadonlyMap<string, string>,
): QueryView {
  const kept = [...notes].sort(newestFirst).filter((note) => !matchIds || matchIds.has(note.id));
  const sorted = sortViewRows(kept, spec.sort, folderNames);
  const columns = spec.columns.length > 0 ? spec.columns : defaultViewColumns(sorted);
  return { columns, groups: groupViewRows(sorted, spec.group, folderNames), total: sorted.length };
}
