// The trees' worker: reads a picked file, normalises and stores the tree, and
// reads a profile's stored trees (loadStored), all off the page's thread, so a tree of
// tens of thousands of people never stops the page. Trees go back in parts
// (treeTransfer), with how far the work has come on the way: each part once
// the page has taken the one before, so the page never has a queue of parts
// to read before it can draw again.
import { importStored, loadAnswer, loadStored, openTreeFirst } from "./loadStored";
import type { FamilyTree } from "./records";
import { openRecordId } from "./loadPlan";
import { normaliseTree } from "./normaliseTree";
import { indexedRecords, readOneTree } from "./treeDatabase";
import { movedWith, treeParts } from "./treeTransfer";
import type { LoadAnswer, TreeWork, WorkerJob, WorkerReport } from "./treeWorkTypes";

const post = (report: WorkerReport, moved: Transferable[] = []) => self.postMessage(report, { transfer: moved });

/** Called when the page has taken the last part sent. */
let taken: (() => void) | null = null;

/** At most one progress report every 50 ms, and always the last one. */
function progressPoster() {
  let last = 0;
  return (done: number, total: number) => {
    const now = Date.now();
    if (done < total && now - last < 50) return;
    last = now;
    const work: TreeWork = { stage: "reading", done, total };
    post({ type: "progress", work });
  };
}

async function sendTree(tree: FamilyTree) {
  for (const part of treeParts(tree)) {
    const next = new Promise<void>((resolve) => (taken = resolve));
    post({ type: "part", part }, movedWith(part));
    await next;
  }
}

async function importFile(owner: string, file: File) {
  post({ type: "progress", work: { stage: "opening" } });
  const answer = await importStored(indexedRecords, owner, file, progressPoster(), () =>
    post({ type: "progress", work: { stage: "saving" } }),
  );
  if (!answer.ok) {
    post({ type: "refused", message: answer.message });
    return;
  }
  await sendTree(answer.tree);
  post({ type: "imported", failure: answer.failure, notes: answer.notes });
}

/**
 * The open tree read alone, before the other records: the page shows it while the rest are
 * read. Null when the stored records do not name one that can be read as it is (the whole
 * load then decides what is open).
 */
async function openTreeAlone(owner: string): Promise<FamilyTree | null> {
  try {
    const { state, tree } = await readOneTree(owner, openRecordId);
    const id = openRecordId(state);
    if (tree === undefined || id === null) return null;
    const read = normaliseTree(tree, "Family tree");
    return read.ok && read.value.id === id ? read.value : null;
  } catch {
    return null;
  }
}

async function load(owner: string, legacy: { profile: string | null; bare: string | null }) {
  const first = await openTreeAlone(owner);
  if (first) {
    await sendTree(first);
    post({ type: "opened" });
  }
  let loaded;
  try {
    loaded = await loadStored(indexedRecords, owner, legacy);
  } catch (error) {
    post({ type: "unavailable", message: error instanceof Error ? error.message : String(error) });
    return;
  }
  const { plan, failure } = loaded;
  // The page counts the people as their parts come in.
  const coming = plan.trees.filter((tree) => tree.id !== first?.id);
  post({
    type: "progress",
    work: { stage: "loading", done: 0, total: coming.reduce((sum, tree) => sum + tree.people.length, 0) },
  });
  // The open tree first: the page shows it while the other trees come.
  const [open, ...others] = openTreeFirst(plan.trees, plan.activeId);
  if (open && open.id !== first?.id) {
    await sendTree(open);
    if (!first) post({ type: "opened" });
  }
  for (const tree of others) await sendTree(tree);
  const { activeId, movedFrom, unreadable } = loadAnswer(loaded, []) as Extract<LoadAnswer, { ok: true }>;
  post({ type: "loaded", order: plan.trees.map((tree) => tree.id), activeId, movedFrom, unreadable, failure });
}

self.onmessage = (event: MessageEvent<WorkerJob>) => {
  const job = event.data;
  if (job.job === "taken") {
    taken?.();
    return;
  }
  void (job.job === "import" ? importFile(job.owner, job.file) : load(job.owner, job.legacy));
};
