// The open note's blocks. The note page changes them through its own calls
// and hands the store the answers.
import { blockClient } from "../../backend/clients/blockClient";
import type { Block, Document } from "../../backend/records";
import { failureRules } from "./failureRules";
import { now, type Slice } from "./slice";

export interface BlockActions {
  /** Opens the note (or none) and loads its blocks. */
  setCurrentDocument(document: Document | null): void;
  /**
   * Closes the open note because another opens in its place: the page shows
   * it loading until the next note's own load answers.
   */
  closeForNextDocument(): void;
  /** Records a change stored by a screen's own command (a block's text): `lastSaved` = now. */
  markSaved(): void;
}

/** The open note's blocks. */
export interface BlockState {
  currentBlocks: Block[];
}

export const initialBlockState: BlockState = { currentBlocks: [] };

export const blocksSlice: Slice<BlockState & BlockActions> =
  ({ call }) =>
  (set) => {
    const attempt = failureRules(set);
    const blocks = blockClient(call);
    const loadBlocks = (documentId: string) =>
      attempt("logged", "Failed to load blocks:", async () => {
        set({ currentBlocks: await blocks.list(documentId) });
      });
    return {
      ...initialBlockState,
      setCurrentDocument(document) {
        set({ currentDocument: document, currentBlocks: [] });
        if (document) void loadBlocks(document.id);
      },

      closeForNextDocument() {
        set({ currentDocument: null, currentBlocks: [], isLoading: true });
      },

      markSaved() {
        set({ lastSaved: now() });
      },
    };
  };
