// What the screen shows of a long piece of work on the trees: a line of text
// and how much of the whole is done.
import type { TreeWork } from "../../familyTree/treeWorkTypes";

export const SAVING = "Saving...";

export function workText(work: TreeWork): string {
  switch (work.stage) {
    case "opening":
      return "Reading the file...";
    case "reading":
      return `Reading people: ${work.done} of ${work.total}`;
    case "saving":
      return SAVING;
    case "loading":
      return work.total > 0 ? `Loading people: ${work.done} of ${work.total}` : "Loading the family trees...";
  }
}

/** The part done, between 0 and 1; null while the whole is not known. */
export function workDone(work: TreeWork): number | null {
  if (work.stage === "opening" || work.stage === "saving") return null;
  return work.total > 0 ? Math.min(1, work.done / work.total) : null;
}
