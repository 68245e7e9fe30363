// A side panel of the reader: at the right, in the panel colour, over a
// veil that dims the rest of the reader. It holds the keyboard while open; the
// reader's own keys (T, F, L and the rest) still work from inside it.
import { X } from "lucide-react";
import type { KeyboardEvent, ReactNode } from "react";
import { ModalDialog } from "../../ui/ModalDialog";
import type { ReaderTheme } from "./readerLooks";

interface ReaderPanelProps {
  title: string;
  theme: ReaderTheme;
  onClose(): void;
  onKeyDown(event: KeyboardEvent<HTMLDivElement>): void;
  children: ReactNode;
}

export function ReaderPanel({ title, theme, onClose, onKeyDown, children }: ReaderPanelProps) {
  return (
    <ModalDialog
      label={title}
      onClose={onClose}
      onKeyDown={onKeyDown}
      closeOnBackdrop
      layerClassName="fixed inset-0 z-[55] bg-black/20"
      className="fixed bottom-0 right-0 top-0 z-[60] flex w-full flex-col border-l shadow-2xl sm:w-[430px]"
      style={{ background: theme.panel, borderColor: theme.border, color: theme.text }}
    >
      <div className="flex items-center justify-between border-b px-5 py-4" style={{ borderColor: theme.border }}>
        <h2 className="text-base font-semibold">{title}</h2>
        <button
          type="button"
          aria-label={`Close ${title}`}
          title="Close"
          onClick={onClose}
          className="rounded p-1 opacity-70 hover:opacity-100"
        >
          <X className="h-4 w-4" aria-hidden />
        </button>
      </div>
      <div className="flex-1 overflow-y-auto px-5 py-4">{children}</div>
    </ModalDialog>
  );
}
