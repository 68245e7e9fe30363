// The document store's state, each part declared by the slice that owns it:
// the notes, the open note's blocks, the folders, and how the calls went.
import { initialBlockState, type BlockState } from "./blocksSlice";
import { initialCallState, type CallState } from "./failureRules";
import { initialFolderState, type FolderState } from "./foldersSlice";
import { initialNoteState, type NoteState } from "./notesSlice";

export type DocumentState = NoteState & BlockState & FolderState & CallState;

/** For tests: the whole state as a new store has it, to put one back between tests. */
export const initialDocumentState: DocumentState = {
  ...initialNoteState,
  ...initialBlockState,
  ...initialFolderState,
  ...initialCallState,
};
