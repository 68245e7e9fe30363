// The document store's state, which the slices read and write: the notes, the
// open note's blocks, the folders, whether a list is loading, and the text of
// the last failure an action kept.
import type { Block, Document, Folder } from "../../backend/records";

export interface DocumentState {
  documents: Document[];
  currentDocument: Document | null;
  currentBlocks: Block[];
  folders: Folder[];
  isLoading: boolean;
  /**
   * The text of the last failure kept by an action's failure rule
   * (failureRules.ts). Read by the note page to say why a note from a
   * template could not be made.
   */
  lastFailure: string | null;
  lastSaved: string | null;
}

export const initialDocumentState: DocumentState = {
  documents: [],
  currentDocument: null,
  currentBlocks: [],
  folders: [],
  isLoading: false,
  lastFailure: null,
  lastSaved: null,
};
