// Saving one block's text: the text, then the note's links, then an
// automatic version, in that order. Once the text is stored `saved` is told
// (the header's "Saved" follows it). A failure anywhere is written to the
// console and ends the chain; the page keeps the typed text.
import { blockClient } from "../../backend/clients/blockClient";
import { linkClient } from "../../backend/clients/linkClient";
import type { Invoke } from "../../backend/invoke";

export interface BlockTextSave {
  noteId: string;
  text: string;
}

export function blockTextSaver(
  autoSnapshot: (noteId: string) => Promise<unknown>,
  saved: () => void = () => {},
  call?: Invoke,
) {
  const blocks = blockClient(call);
  const links = linkClient(call);
  return async (blockId: string, { noteId, text }: BlockTextSave): Promise<void> => {
    try {
      await blocks.update(blockId, { content: text });
      saved();
      await links.refresh(noteId);
      await autoSnapshot(noteId);
    } catch (failure) {
      console.error("Failed to update block:", failure);
    }
  };
}
