// The document store's state, which the slices read and write: the notes, the
// open note's blocks, the folders, and how the last call went.
import type { Block, Document, Folder } from "../../backend/records";

export interface DocumentState {
  documents: Document[];
  currentDocument: Document | null;
  currentBlocks: Block[];
  folders: Folder[];
  isLoading: boolean;
  error: string | null;
  lastSaved: string | null;
}

export const initialDocumentState: DocumentState = {
  documents: [],
  currentDocument: null,
  currentBlocks: [],
  folders: [],
  isLoading: false,
  error: null,
  lastSaved: null,
};
