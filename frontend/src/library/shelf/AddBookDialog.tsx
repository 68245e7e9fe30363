// The add dialog: a drop area that is also the file picker.
import { Upload, X } from "lucide-react";
import type { ChangeEvent, DragEvent, ReactNode } from "react";
import { IconButton } from "../../ui/IconButton";
import { ModalDialog } from "../../ui/ModalDialog";
import { ProgressDisplay } from "../../ui/progress/ProgressDisplay";
import type { Progress } from "../../ui/progress/progressText";

export const ACCEPTED_BOOK_FILES = ".epub,.ibooks,.pdf,.txt,.md,.markdown,.json";

interface AddBookDialogProps {
  /** The running import's count of files, or null when none runs. */
  importing: Progress | null;
  /** The screen's message line, shown here while the dialog covers the screen. */
  message: ReactNode;
  onFiles(files: File[]): void;
  onClose(): void;
}

export function AddBookDialog({ importing, message, onFiles, onClose }: AddBookDialogProps) {
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    // Emptied, so that choosing the same file again is a change too.
    event.target.value = "";
    onFiles(files);
  };
  const dropped = (event: DragEvent<HTMLLabelElement>) => {
    event.preventDefault();
    if (importing === null) onFiles(Array.from(event.dataTransfer.files));
  };
  return (
    <ModalDialog
      label="Add to Library"
      onClose={onClose}
      layerClassName="fixed inset-0 z-40 flex items-center justify-center bg-black/60 p-4"
      className="w-full max-w-lg rounded-lg border border-orange/30 bg-[#161616] p-6 shadow-2xl"
    >
      <div className="mb-4 flex items-center justify-between">
        <h2 className="text-lg font-semibold">Add to Library</h2>
        <IconButton label="Close" look="plain" onClick={onClose}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      {message}
      <label
        onDragOver={(event) => event.preventDefault()}
        onDrop={dropped}
        className="flex cursor-pointer flex-col items-center gap-2 rounded-lg border-2 border-dashed border-white/20 px-6 py-10 text-center transition hover:border-orange/60 hover:bg-white/5"
      >
        <Upload className="h-8 w-8 text-orange" aria-hidden />
        <span className="font-medium">{importing ? "Importing…" : "Click to upload"}</span>
        <span className="text-xs text-muted-foreground">EPUB, PDF, TXT, Markdown, JSON · pick as many as you like</span>
        <input
          type="file"
          multiple
          accept={ACCEPTED_BOOK_FILES}
          disabled={importing !== null}
          onChange={chosen}
          className="sr-only"
          aria-label="Book files"
          title="Add to Library"
        />
      </label>
      {importing ? <ProgressDisplay label="Import progress" progress={importing} className="mt-4" /> : null}
      <p className="mt-4 text-center text-xs text-muted-foreground">Your books are stored locally.</p>
    </ModalDialog>
  );
}
