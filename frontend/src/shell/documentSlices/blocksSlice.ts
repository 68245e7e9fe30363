// The open note's blocks.
import type { Block, Document } from "../records";
import { failureRules } from "./failureRules";
import { now, type Slice } from "./slice";

export type BlockChanges = Partial<Pick<Block, "block_type" | "content" | "position">>;

export interface BlockActions {
  setCurrentDocument(document: Document | null): void;
  loadBlocks(documentId: string): Promise<void>;
  createBlock(documentId: string, blockType: string, position?: number, content?: string): Promise<Block | null>;
  updateBlock(id: string, changes: BlockChanges): Promise<void>;
  deleteBlock(id: string): Promise<void>;
  /** Records a change stored by a screen's own command (a block's text): `lastSaved` = now. */
  markSaved(): void;
}

export const blocksSlice: Slice<BlockActions> = ({ call }) => (set, get) => {
  const attempt = failureRules(set);
  return {
    setCurrentDocument(document) {
      set({ currentDocument: document, currentBlocks: [] });
      if (document) void get().loadBlocks(document.id);
    },

    loadBlocks: (documentId) =>
      attempt("logged", "Failed to load blocks:", async () => {
        const blocks = await call("get_document_blocks", { documentId });
        set({ currentBlocks: blocks });
      }),

    createBlock: (documentId, blockType, position, content = "") =>
      attempt(
        "logged",
        "Failed to create block:",
        async () => {
          const block = await call("create_block", {
            documentId,
            blockType,
            content,
            position: position ?? get().currentBlocks.length,
            parentId: null,
          });
          set((state) => ({ currentBlocks: [...state.currentBlocks, block], lastSaved: now() }));
          return block;
        },
        () => null,
      ),

    updateBlock: (id, changes) =>
      attempt("logged", "Failed to update block:", async () => {
        await call("update_block", { id, blockType: changes.block_type, content: changes.content, position: changes.position });
        set((state) => ({
          currentBlocks: state.currentBlocks.map((block) => (block.id === id ? { ...block, ...changes } : block)),
          lastSaved: now(),
        }));
      }),

    deleteBlock: (id) =>
      attempt("logged", "Failed to delete block:", async () => {
        await call("delete_block", { id });
        set((state) => ({ currentBlocks: state.currentBlocks.filter((block) => block.id !== id), lastSaved: now() }));
      }),

    markSaved() {
      set({ lastSaved: now() });
    },
  };
};
