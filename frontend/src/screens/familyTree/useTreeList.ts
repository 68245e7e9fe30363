// A list worked out from the whole tree (the timeline, the places), kept for
// as long as the tree is the same object: a tree is never changed in place,
// so an edit gives a new tree and with it a fresh list, while opening the tab
// again on the same tree shows the list already made. A small tree's list is
// made at once; a large one's in slices between frames (runInSlices), the
// tab showing that it is loading meanwhile.
import { useEffect, useState } from "react";
import type { FamilyTree } from "../../familyTree/records";
import { runInSlices, runWhole, type Steps } from "../../webView/slicedWork";

/** Trees of at most this many people and families are worked out at once: a few milliseconds. */
const AT_ONCE = 2000;

/** One kind of list, with the answers made for the trees still held. */
export interface TreeList<T> {
  steps(tree: FamilyTree): Steps<T>;
  made: WeakMap<FamilyTree, T>;
}

export function treeList<T>(steps: (tree: FamilyTree) => Steps<T>): TreeList<T> {
  return { steps, made: new WeakMap() };
}

function madeAtOnce<T>(list: TreeList<T>, tree: FamilyTree): T | null {
  const known = list.made.get(tree);
  if (known !== undefined) return known;
  if (tree.people.length + tree.families.length > AT_ONCE) return null;
  const made = runWhole(list.steps(tree));
  list.made.set(tree, made);
  return made;
}

/** The tree's list, or null while it is still being worked out. */
export function useTreeList<T>(list: TreeList<T>, tree: FamilyTree): T | null {
  const [made, setMade] = useState<{ tree: FamilyTree; value: T } | null>(null);
  const ready = made?.tree === tree ? made.value : madeAtOnce(list, tree);
  const waiting = ready === null;
  useEffect(() => {
    if (!waiting) return;
    let stopped = false;
    void runInSlices(list.steps(tree), () => stopped).then((value) => {
      if (value === null) return;
      list.made.set(tree, value);
      if (!stopped) setMade({ tree, value });
    });
    return () => {
      stopped = true;
    };
  }, [list, tree, waiting]);
  return ready;
}
