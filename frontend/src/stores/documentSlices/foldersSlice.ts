// The folders of the sidebar.
import { errorText } from "../../backend/errorText";
import { folderClient } from "../../backend/clients/folderClient";
import type { Folder } from "../../backend/records";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface FolderActions {
  loadFolders(): Promise<void>;
  createFolder(name: string, parentId?: string | null): Promise<Folder | null>;
  /** Answers the refusal's text when the back-end kept the folder, else null. */
  deleteFolder(id: string): Promise<string | null>;
}

/** The folders of the vault. */
export interface FolderState {
  folders: Folder[];
}

export const initialFolderState: FolderState = { folders: [] };

export const foldersSlice: Slice<FolderState & FolderActions> =
  ({ call }) =>
  (set) => {
    const attempt = failureRules(set);
    const folderCalls = folderClient(call);
    return {
      ...initialFolderState,
      loadFolders: () =>
        attempt("logged", "Failed to load folders:", async () => {
          const folders = await folderCalls.list(null);
          set({ folders });
        }),

      createFolder: (name, parentId) =>
        attempt(
          "logged",
          "Failed to create folder:",
          async () => {
            const folder = await folderCalls.create(name, parentId);
            set((state) => ({ folders: [...state.folders, folder] }));
            return folder;
          },
          () => null,
        ),

      deleteFolder: (id) =>
        attempt(
          "logged",
          "Failed to delete folder:",
          async () => {
            await folderCalls.delete(id);
            set((state) => ({ folders: state.folders.filter((folder) => folder.id !== id) }));
            return null;
          },
          errorText,
        ),
    };
  };
