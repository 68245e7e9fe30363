// The stores, by file: the `DocumentStore` (here), composed of the zustand
// slices of `documentSlices/`, one subject a file (notes, versions, search,
// trash, blocks, folders, links, assistant), what an action does when
// its call fails being one of the rules of `failureRules.ts`; and
// `SessionStore` (`sessionStore.ts`) with the feature catalogue it gates by
// (`features.ts`) and the names a profile is shown by (`profileNames.ts`).
//
// The page's shared notes, blocks and folders. One instance for the
// page's lifetime, never stored, shared by every profile and not cleared at
// sign-out. Each action writes its state when its own answer arrives.
//
// The store is made of slices, one subject each (documentSlices/), each
// declaring its own state beside its actions; what an action does when its
// call fails is one of the rules of failureRules.ts.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { Invoke } from "../backend/invoke";
import { assistantSlice, type AssistantActions } from "./documentSlices/assistantSlice";
import { blocksSlice, type BlockActions } from "./documentSlices/blocksSlice";
import type { DocumentState } from "./documentSlices/documentState";
import { initialCallState } from "./documentSlices/failureRules";
import { foldersSlice, type FolderActions } from "./documentSlices/foldersSlice";
import { linksSlice, type LinkActions } from "./documentSlices/linksSlice";
import { notesSlice, type NoteActions } from "./documentSlices/notesSlice";
import { searchSlice, type SearchActions } from "./documentSlices/searchSlice";
import { trashSlice, type TrashActions } from "./documentSlices/trashSlice";
import { versionsSlice, type VersionActions } from "./documentSlices/versionsSlice";

export type { DocumentChanges } from "./documentSlices/notesSlice";
export { AUTO_SNAPSHOT_INTERVAL_MS } from "./documentSlices/versionsSlice";

export interface DocumentActions
  extends
    NoteActions,
    VersionActions,
    SearchActions,
    TrashActions,
    BlockActions,
    FolderActions,
    LinkActions,
    AssistantActions {}

export type DocumentStore = DocumentState & DocumentActions;

export interface DocumentStoreOptions {
  call?: Invoke;
  /** The clock of the auto-snapshot memory, in milliseconds since the epoch. */
  clock?: () => number;
}

export function createDocumentStore(options: DocumentStoreOptions = {}): UseBoundStore<StoreApi<DocumentStore>> {
  const deps = { call: options.call, clock: options.clock ?? Date.now };
  return create<DocumentStore>()((...store) => ({
    ...initialCallState,
    ...notesSlice(deps)(...store),
    ...versionsSlice(deps)(...store),
    ...searchSlice(deps)(...store),
    ...trashSlice(deps)(...store),
    ...blocksSlice(deps)(...store),
    ...foldersSlice(deps)(...store),
    ...linksSlice(deps)(...store),
    ...assistantSlice(deps)(...store),
  }));
}

export const useDocumentStore = createDocumentStore();
