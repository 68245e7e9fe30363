// The frame of a screen's own dialog: a dimmed page and a titled panel that
// holds the keyboard while open (see ModalDialog), closed by Escape or a click
// beside it.
import type { ReactNode } from "react";
import { ModalDialog } from "./ModalDialog";

export function DialogFrame({ title, onClose, children }: { title: string; onClose(): void; children: ReactNode }) {
  return (
    <ModalDialog
      label={title}
      onClose={onClose}
      closeOnBackdrop
      layerClassName="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4"
      className="flex max-h-[85vh] w-full max-w-md flex-col gap-4 overflow-auto rounded-lg border border-white/10 bg-card p-5 shadow-xl"
    >
      <h2 className="text-lg font-semibold">{title}</h2>
      {children}
    </ModalDialog>
  );
}
