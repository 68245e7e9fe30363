// The template gallery's rules: which templates a category and search show,
// which files are Markdown notes and the titles they import under, and the
// status and progress lines of an import and an export.
import { noteTemplates, type NoteTemplate } from "../../notes/noteTemplates";
import { countedProgress, type Progress } from "../../ui/progress/progressText";
import { counted } from "../../ui/counted";

const MARKDOWN_ENDING = /\.(md|markdown|mdown|txt)$/i;
export const MARKDOWN_FILE_TYPES = ".md,.markdown,.mdown,.txt";

/** For tests: whether a file's name ends as a Markdown file's does. */
export function isMarkdownFile(name: string): boolean {
  return MARKDOWN_ENDING.test(name);
}

/** The note title of a file: its name without a Markdown ending. */
export function titleOfFile(name: string): string {
  return name.replace(MARKDOWN_ENDING, "");
}

/** The cards shown: the category's templates whose name or description holds the search text as typed. */
export function shownTemplates(category: string, search: string): NoteTemplate[] {
  const needle = search.toLowerCase();
  return noteTemplates.filter(
    (template) =>
      (category === "all" || template.category === category) &&
      (template.name.toLowerCase().includes(needle) || template.description.toLowerCase().includes(needle)),
  );
}

export function importStatus(imported: number, skipped: number): string {
  if (imported === 0) return `Could not import ${counted(skipped, "file")}.`;
  return skipped === 0
    ? `Imported ${counted(imported, "note")}.`
    : `Imported ${counted(imported, "note")}, skipped ${skipped}.`;
}

export function exportStatus(exported: number): string {
  return exported > 0
    ? `Exported ${counted(exported, "note")} as a Markdown vault.`
    : "There are no notes to export yet.";
}

export const TEMPLATE_VARIABLES = [
  "{{date}}",
  "{{time}}",
  "{{weekday}}",
  "{{year}}",
  "{{month}}",
  "{{week}}",
  "{{title}}",
] as const;

/** The import while it runs: "Importing 3 of 10 files". */
export function importProgress(done: number, total: number): Progress {
  return countedProgress("Importing", done, total, "file");
}

/** The export while it runs: the notes read first, then "Zipping 120 of 500 notes". */
export function exportProgress(zipped: { done: number; total: number } | null): Progress {
  if (!zipped) return { done: 0, total: null, text: "Reading the notes…" };
  return countedProgress("Zipping", zipped.done, zipped.total, "note");
}
