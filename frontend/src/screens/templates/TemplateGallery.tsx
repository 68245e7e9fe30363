// The template gallery of "/documents" and "/templates": a new note from a
// built-in template, Markdown files imported as notes, and every live note
// exported as a ZIP of Markdown files.
import { Download, Loader2, Search, Sparkles, Upload } from "lucide-react";
import { Fragment, useRef, useState, type ChangeEvent } from "react";
import { useNavigate } from "react-router-dom";
import { categoryImages, categoryName, galleryCategories, noteTemplates, templateImage, type NoteTemplate } from "../../notes/noteTemplates";
import { cn } from "../../shell/cn";
import { useDocumentStore } from "../../shell/documentStore";
import { errorText } from "../../shell/errorText";
import { documentClient } from "../../shell/clients/documentClient";
import { ProgressDisplay } from "../../shell/progress/ProgressDisplay";
import type { Progress } from "../../shell/progress/progressText";
import { plainButton } from "../DialogFrame";
import {
  exportProgress,
  exportStatus,
  importProgress,
  importStatus,
  MARKDOWN_FILE_TYPES,
  shownTemplates,
  TEMPLATE_VARIABLES,
  titleOfFile,
} from "./galleryLogic";

const noteCalls = documentClient();

export function TemplateGallery() {
  const navigate = useNavigate();
  const [category, setCategory] = useState("all");
  const [search, setSearch] = useState("");
  const [importing, setImporting] = useState<Progress | null>(null);
  const [exporting, setExporting] = useState<Progress | null>(null);
  const [status, setStatus] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const choose = async (template: NoteTemplate) => {
    setStatus(null);
    const known = noteTemplates.some((entry) => entry.id === template.id);
    try {
      const note = await noteCalls.create(known ? template.name : "Untitled", null, template.id);
      if (note?.id) navigate(`/documents/${note.id}`);
      else setStatus("The template was created, but the new note could not be opened.");
    } catch (failure) {
      setStatus(`Could not create the note: ${errorText(failure)}`);
    }
  };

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
      const exported = await useDocumentStore.getState().exportAllAsZip((done, total) => setExporting(exportProgress({ done, total })));
      setStatus(exportStatus(exported));
    } catch (failure) {
      setStatus(`Export failed: ${errorText(failure)}`);
    } finally {
      setExporting(null);
    }
  };

  const cards = shownTemplates(category, search);
  return (
    <div className="h-full overflow-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-6 p-8">
        <div className="flex flex-col items-center gap-3 text-center">
          <span className="flex items-center gap-1.5 rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">
            <Sparkles className="h-3.5 w-3.5" aria-hidden />
            50+ Pre-built Templates
          </span>
          <h1 className="text-3xl font-bold">Template Gallery</h1>
          <p className="text-muted-foreground">Choose a template to start your next project</p>
          <div className="flex flex-wrap justify-center gap-2">
            <button type="button" disabled={importing !== null} onClick={() => picker.current?.click()} className={cn(plainButton, "flex items-center gap-2")}>
              {importing ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Upload className="h-4 w-4" aria-hidden />}
              {importing ? "Importing…" : "Import Markdown"}
            </button>
            <button type="button" disabled={exporting !== null} onClick={() => void exportVault()} className={cn(plainButton, "flex items-center gap-2")}>
              {exporting ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Download className="h-4 w-4" aria-hidden />}
              {exporting ? "Zipping…" : "Export vault (.zip)"}
            </button>
            <input
              ref={picker}
              type="file"
              multiple
              accept={MARKDOWN_FILE_TYPES}
              aria-label="Markdown files to import"
              className="hidden"
              onChange={(event) => void importFiles(event)}
            />
          </div>
          {importing ? <ProgressDisplay label="Import progress" progress={importing} className="max-w-sm" /> : null}
          {exporting ? <ProgressDisplay label="Export progress" progress={exporting} className="max-w-sm" /> : null}
          <p role="status" className="min-h-[1.25rem] text-sm text-electric-blue">
            {status}
          </p>
          <p className="text-xs text-muted-foreground">
            Any template can carry{" "}
            {TEMPLATE_VARIABLES.map((variable, index) => (
              <Fragment key={variable}>
                {index === 0 ? null : index === TEMPLATE_VARIABLES.length - 1 ? " or " : ", "}
                <code className="rounded bg-white/10 px-1">{variable}</code>
              </Fragment>
            ))}{" "}
            — they are filled in when the note is created.
          </p>
        </div>
        <label className="relative mx-auto w-full max-w-xl">
          <Search className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            aria-label="Search templates"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Search templates..."
            className="w-full rounded-md border border-white/10 bg-black/40 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
          />
        </label>
        <div role="group" aria-label="Template categories" className="flex flex-wrap justify-center gap-2">
          {galleryCategories.map((chip) => (
            <button
              key={chip.id}
              type="button"
              aria-pressed={category === chip.id}
              onClick={() => setCategory(chip.id)}
              className={cn(
                "flex items-center gap-2 rounded-full border px-3 py-1 text-sm transition",
                category === chip.id
                  ? "border-electric-blue bg-electric-blue/20 text-foreground shadow-glow-blue"
                  : "border-white/10 text-muted-foreground hover:border-white/30 hover:text-foreground",
              )}
            >
              <img src={categoryImages[chip.id]} alt="" className="h-5 w-5 rounded-full" />
              {chip.label}
            </button>
          ))}
        </div>
        {cards.length === 0 ? <p className="text-center text-muted-foreground">No templates found matching your search.</p> : null}
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
          {cards.map((template) => (
            <button
              key={template.id}
              type="button"
              data-template={template.id}
              onClick={() => void choose(template)}
              className="glass-card group flex flex-col gap-3 rounded-lg border border-white/10 p-4 text-left transition hover:border-electric-blue/50 hover:shadow-glow-blue"
            >
              <img src={templateImage(template.icon)} alt="" className="h-14 w-14 rounded-lg" />
              <span className="font-semibold">{template.name}</span>
              <span className="line-clamp-2 text-sm text-muted-foreground">{template.description}</span>
              <span className="mt-auto flex items-center gap-1.5 text-xs text-muted-foreground">
                <img src={categoryImages[template.category]} alt="" className="h-4 w-4 rounded-full" />
                {categoryName(template.category)}
              </span>
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
