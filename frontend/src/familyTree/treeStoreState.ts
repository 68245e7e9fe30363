// The family-tree store's state, the types of its actions, and the texts it
// refuses with: one file the store and its action groups both read.
import type { ReadNotes } from "./longTexts";
import type { Outcome } from "./outcome";
import type { FamilyTree } from "./records";
import type { TreeWork } from "./treeWorkTypes";

/** How many steps undo and redo keep. */
export const HISTORY_STEPS = 60;

export const NO_OPEN_TREE = "No tree is open. Create or open one first.";
export const SIGN_IN_FIRST = "Sign in to keep family trees. Trees belong to the profile that is signed in.";
export const NAME_NEEDED = "A tree needs a name.";
export const IMPORT_RUNNING = "An import is running. Wait for it to end, then import the next file.";
export const TREES_LOADING = "Your other trees are still loading. Changes can be made once they are all in.";

export interface FamilyTreeState {
  trees: FamilyTree[];
  activeId: string | null;
  past: FamilyTree[][];
  future: FamilyTree[][];
  owner: string | null;
  loaded: boolean;
  error: string | null;
  /** How far a load or an import has come while one runs, else null. */
  work: TreeWork | null;
  /**
   * The open tree, read first and shown while the profile's other trees are still on their
   * way (`loaded` false); null otherwise. Nothing changes until they are all in.
   */
  opened: FamilyTree | null;
}

/** A change of the open tree: one of the edit operations bound to its other arguments. */
export type TreeOperation<R extends FamilyTree | { tree: FamilyTree }> = (tree: FamilyTree) => Outcome<R>;

/** Runs an operation on the open tree: the operation's answer, or the refusal (the store's apply, and the screen's, which shows a refusal too). */
export type ApplyStep = <R extends FamilyTree | { tree: FamilyTree }>(operation: TreeOperation<R>) => Outcome<R>;

/** What an import ended with: the tree as stored, whether it is stored and how many of its texts were cut on reading; or the refusal. */
export type ImportOutcome = Outcome<{ tree: FamilyTree; stored: boolean; notes: ReadNotes }>;

export interface FamilyTreeActions {
  /** Reads the profile's trees; the screen waits for `loaded`. */
  load(): Promise<void>;
  createTree(name: string): void;
  renameTree(treeId: string, name: string): void;
  deleteTree(treeId: string): void;
  selectTree(treeId: string): void;
  /**
   * Reads the file's tree off the page's thread, stores it under a fresh id and opens it. A
   * tree that could not be stored is opened all the same (so it can be exported), with the
   * failure as the store's error; a file without a tree changes nothing.
   */
  importFile(file: File): Promise<ImportOutcome>;
  /** Runs the operation on the open tree and commits its result; the operation's answer, or the refusal. */
  apply<R extends FamilyTree | { tree: FamilyTree }>(operation: TreeOperation<R>): Outcome<R>;
  undo(): void;
  redo(): void;
  clearError(): void;
}

export type FamilyTreeStore = FamilyTreeState & FamilyTreeActions;

export const initialFamilyTreeState: FamilyTreeState = {
  trees: [],
  activeId: null,
  past: [],
  future: [],
  owner: null,
  loaded: false,
  error: null,
  work: null,
  opened: null,
};
