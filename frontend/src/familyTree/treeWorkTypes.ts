// The messages between the page and the trees' worker, and how far a long
// piece of work on the trees has come.
import type { LegacySource, LegacyTexts, LoadPlan } from "./loadPlan";
import type { ReadNotes } from "./longTexts";
import type { FamilyTree } from "./records";
import type { TreePart } from "./treeTransfer";

/** How far an import or a load has come: opening the file, people read of the total, saving, people loaded. */
export type TreeWork =
  | { stage: "opening" }
  | { stage: "reading"; done: number; total: number }
  | { stage: "saving" }
  | { stage: "loading"; done: number; total: number };

export type WorkerJob =
  | { job: "import"; owner: string; file: File }
  | { job: "load"; owner: string; legacy: LegacyTexts }
  /** The page has taken the last part: the worker sends the next. */
  | { job: "taken" };

export type WorkerReport =
  | { type: "progress"; work: TreeWork }
  | { type: "part"; part: TreePart }
  /** An import's tree came in its parts; `failure` when it could not be stored; `notes` tells what was cut or could not be read. */
  | { type: "imported"; failure: string | null; notes: ReadNotes }
  /** The file holds no tree: nothing was stored. */
  | { type: "refused"; message: string }
  /** The open tree, sent first, came whole; the others follow. */
  | { type: "opened" }
  /** The profile's trees came in their parts (the open one first); `order` is theirs as stored. */
  | {
      type: "loaded";
      order: string[];
      activeId: string | null;
      movedFrom: LegacySource | null;
      unreadable: LegacySource[];
      failure: string | null;
    }
  /** The trees' database cannot be opened here. */
  | { type: "unavailable"; message: string };

/** An import's end: the tree (with why it is not stored, if it is not), or why there is none. */
export type ImportAnswer =
  { ok: false; message: string } | { ok: true; tree: FamilyTree; failure: string | null; notes: ReadNotes };

/** A load's end: the trees with what the page still does about the earlier form, or why the records could not be reached. */
export type LoadAnswer =
  | ({ ok: true; trees: FamilyTree[]; failure: string | null } & Pick<
      LoadPlan,
      "activeId" | "movedFrom" | "unreadable"
    >)
  | { ok: false; message: string };
