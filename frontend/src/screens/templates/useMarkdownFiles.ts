// The gallery's Markdown files: files imported as notes one by one (the one
// note opened when a single file was imported), and every live note exported
// as a ZIP, each with its progress and a status line when done.
import { useRef, useState, type ChangeEvent } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import type { Progress } from "../../ui/progress/progressText";
import { exportProgress, exportStatus, importProgress, importStatus, titleOfFile } from "./galleryLogic";

export type MarkdownFiles = ReturnType<typeof useMarkdownFiles>;

export function useMarkdownFiles() {
  const navigate = useNavigate();
  const [importing, setImporting] = useState<Progress | null>(null);
  const [exporting, setExporting] = useState<Progress | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const importFiles = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = "";
    if (files.length === 0) return;
    setImporting(importProgress(0, files.length));
    setStatus(null);
    const store = useDocumentStore.getState();
    let imported = 0;
    let skipped = 0;
    let firstId: string | null = null;
    for (const file of files) {
      try {
        const note = await store.importMarkdown(titleOfFile(file.name), await file.text());
        if (note) {
          imported += 1;
          firstId ??= note.id;
        } else skipped += 1;
      } catch (failure) {
        console.error(`Failed to import ${file.name}:`, failure);
        skipped += 1;
      }
      setImporting(importProgress(imported + skipped, files.length));
    }
    await useDocumentStore.getState().loadDocuments();
    setImporting(null);
    setStatus(importStatus(imported, skipped));
    if (imported === 1 && firstId) navigate(`/documents/${firstId}`);
  };

  const exportVault = async () => {
    setExporting(exportProgress(null));
    setStatus(null);
    try {
      const exported = await useDocumentStore
        .getState()
        .exportAllAsZip((done, total) => setExporting(exportProgress({ done, total })));
      setStatus(exportStatus(exported));
    } catch (failure) {
      setStatus(`Export failed: ${errorText(failure)}`);
    } finally {
      setExporting(null);
    }
  };

  return { importing, exporting, status, setStatus, picker, importFiles, exportVault };
}
