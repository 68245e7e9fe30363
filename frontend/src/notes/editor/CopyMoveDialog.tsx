// Copies or moves one block to the top of another note.
import { useState } from "react";
import { blockClient } from "../../backend/clients/blockClient";
import { ModalDialog } from "../../ui/ModalDialog";
import type { Block, Document } from "../../backend/records";
import { noteTitle } from "../../text/noteTitle";
import { Button } from "../../ui/Button";

const blockCalls = blockClient();

export function CopyMoveDialog(props: {
  mode: "copy" | "move";
  block: Block;
  documents: Document[];
  onClose(): void;
  onDone(moved: Block | null): void;
  /** Where the focus goes on closing: the button that opened the dialog shows only while its row is hovered. */
  focusBack(): HTMLElement | null;
}) {
  const { mode, block } = props;
  const [target, setTarget] = useState("");
  const confirm = async () => {
    if (target === "") return;
    try {
      await blockCalls.create(target, block.block_type, block.content, 0, block.parent_id ?? null);
      if (mode === "move") await blockCalls.delete(block.id);
      props.onDone(mode === "move" ? block : null);
    } catch (failure) {
      console.error("Failed to move block:", failure);
    }
  };
  const title = mode === "copy" ? "Copy Block" : "Move Block";
  return (
    <ModalDialog
      label={title}
      onClose={props.onClose}
      closeOnBackdrop
      focusBack={props.focusBack}
      layerClassName="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4"
      className="w-full max-w-md rounded-lg bg-card border border-white/10 p-5 shadow-xl"
    >
      <h2 className="mb-4 text-lg font-semibold">{title}</h2>
      <label className="flex flex-col gap-1 text-sm">
        Select Destination Document
        <select
          value={target}
          onChange={(event) => setTarget(event.target.value)}
          className="rounded-md border border-white/10 bg-black/40 px-3 py-2"
        >
          <option value="" disabled>
            Choose a document...
          </option>
          {props.documents.map((doc) => (
            <option key={doc.id} value={doc.id}>
              {noteTitle(doc)}
            </option>
          ))}
        </select>
      </label>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" onClick={props.onClose} className="rounded-md px-3 py-1.5 text-sm hover:bg-white/10">
          Cancel
        </button>
        <Button look="primary" disabled={target === ""} onClick={() => void confirm()}>
          {mode === "copy" ? "Copy" : "Move"}
        </Button>
      </div>
    </ModalDialog>
  );
}
