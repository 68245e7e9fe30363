// The operator chips under the query box: what each inserts, and how a chip
// is added to the query.
export interface OperatorChip {
  label: string;
  insert: string;
  hint: string;
}

export const searchOperatorChips: readonly OperatorChip[] = [
  { label: "tag:", insert: "tag:", hint: "Notes carrying a tag (use -tag: to exclude)" },
  { label: "is:favorite", insert: "is:favorite", hint: "Only starred notes" },
  { label: "is:daily", insert: "is:daily", hint: "Only daily notes" },
  { label: "is:unfiled", insert: "is:unfiled", hint: "Notes outside every folder" },
  { label: "in:", insert: 'in:"', hint: "Folder and its subfolders" },
  { label: "prop:", insert: "prop:", hint: "A property, e.g. prop:status=active" },
  { label: '"word phrase"', insert: '"', hint: "Exactly this phrase" },
  { label: "-word", insert: "-", hint: "Exclude a word" },
  { label: "sort:", insert: "sort:updated-", hint: "Draw the results as a table, sorted; add - for descending" },
  { label: "group:", insert: "group:", hint: "Group the table by a property, e.g. group:status" },
  { label: "show:", insert: "show:", hint: "Columns to show, e.g. show:due,owner" },
];

/** The query with a chip's text appended, one blank between unless the query is empty or ends in one. */
export function withChip(query: string, insert: string): string {
  if (query === "" || /\s$/u.test(query)) return query + insert;
  return `${query} ${insert}`;
}
