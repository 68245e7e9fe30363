// The top of the template gallery: its title, the import and export buttons
// with their progress and status, and the variables a template can carry.
import { Download, Loader2, Sparkles, Upload } from "lucide-react";
import { Fragment } from "react";
import { ProgressDisplay } from "../../ui/progress/ProgressDisplay";

import { MARKDOWN_FILE_TYPES, TEMPLATE_VARIABLES } from "./galleryLogic";
import type { MarkdownFiles } from "./useMarkdownFiles";
import { Button } from "../../ui/Button";

export function GalleryHeader({ files }: { files: MarkdownFiles }) {
  const { importing, exporting, status, picker, importFiles, exportVault } = files;
  return (
    <div className="flex flex-col items-center gap-3 text-center">
      <span className="flex items-center gap-1.5 rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">
        <Sparkles className="h-3.5 w-3.5" aria-hidden />
        50+ Pre-built Templates
      </span>
      <h1 className="text-3xl font-bold">Template Gallery</h1>
      <p className="text-muted-foreground">Choose a template to start your next project</p>
      <div className="flex flex-wrap justify-center gap-2">
        <Button
          look="plain"
          disabled={importing !== null}
          onClick={() => picker.current?.click()}
          className="flex items-center gap-2"
        >
          {importing ? (
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
          ) : (
            <Upload className="h-4 w-4" aria-hidden />
          )}
          {importing ? "Importing…" : "Import Markdown"}
        </Button>
        <Button
          look="plain"
          disabled={exporting !== null}
          onClick={() => void exportVault()}
          className="flex items-center gap-2"
        >
          {exporting ? (
            <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
          ) : (
            <Download className="h-4 w-4" aria-hidden />
          )}
          {exporting ? "Zipping…" : "Export vault (.zip)"}
        </Button>
        <input
          ref={picker}
          type="file"
          multiple
          accept={MARKDOWN_FILE_TYPES}
          aria-label="Markdown files to import"
          title="Import Markdown files"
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
  );
}
