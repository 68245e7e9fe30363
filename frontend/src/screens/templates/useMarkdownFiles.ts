// The gallery's Markdown files: files imported as notes one by one (the one
// note opened when a single file was imported), and every live note exported
// as a ZIP, each with its progress and a status line when done. The import
// is a job of the page (markdownImport.ts): met again here when the gallery
// opens while it runs, and its end shown here whenever the gallery is open
// to show it.
import { useRef, useState, type ChangeEvent } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import type { Progress } from "../../ui/progress/progressText";
import { useJobEnd, usePageJob } from "../../ui/progress/pageJob";
import { exportProgress, exportStatus, importStatus } from "./galleryLogic";
import { markdownImport, startMarkdownImport } from "./markdownImport";

export type MarkdownFiles = ReturnType<typeof useMarkdownFiles>;

export function useMarkdownFiles() {
  const navigate = useNavigate();
  const job = usePageJob(markdownImport);
  const importing = job.running ? job.progress : null;
  const [exporting, setExporting] = useState<Progress | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const importFiles = (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = "";
    if (files.length === 0) return;
    if (startMarkdownImport(files)) setStatus(null);
  };

  // The import's end: its status line, and its one note opened, but only
  // while the gallery is still what the person looks at. An end met when the
  // gallery opens again is shown, and nothing is opened behind their back.
  useJobEnd(markdownImport, (ended, metOnOpening) => {
    if (!("result" in ended)) {
      setStatus(`Import failed: ${errorText(ended.failure)}`);
      return;
    }
    const { imported, skipped, firstId } = ended.result;
    setStatus(importStatus(imported, skipped));
    if (!metOnOpening && imported === 1 && firstId) navigate(`/documents/${firstId}`);
  });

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
