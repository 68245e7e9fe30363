// Markdown files imported as notes, one after another in the order given, as
// one job of the page: it goes on when the gallery is left, the gallery shows
// its progress again when it opens, and its end is shown there, also when it
// ended while the gallery was away. A second import is refused while one runs.
import { useDocumentStore } from "../../stores/documentStore";
import { PageJob } from "../../ui/progress/pageJob";
import { importProgress, titleOfFile } from "./galleryLogic";

export interface ImportOutcome {
  imported: number;
  skipped: number;
  /** The first note imported, opened when it is the only one. */
  firstId: string | null;
}

export const markdownImport = new PageJob<ImportOutcome>();

/** Starts importing `files`; false (nothing started) while an import runs. */
export function startMarkdownImport(files: readonly File[]): boolean {
  if (markdownImport.snapshot().running) return false;
  void markdownImport.start(async (report) => {
    report(importProgress(0, files.length));
    const store = useDocumentStore.getState();
    const outcome: ImportOutcome = { imported: 0, skipped: 0, firstId: null };
    for (const file of files) {
      try {
        const note = await store.importMarkdown(titleOfFile(file.name), await file.text());
        if (note) {
          outcome.imported += 1;
          outcome.firstId ??= note.id;
        } else outcome.skipped += 1;
      } catch (failure) {
        console.error(`Failed to import ${file.name}:`, failure);
        outcome.skipped += 1;
      }
      report(importProgress(outcome.imported + outcome.skipped, files.length));
    }
    await useDocumentStore.getState().loadDocuments();
    return outcome;
  });
  return true;
}
