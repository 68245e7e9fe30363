// Runs a job of the trees' worker: a picked file imported and stored, or a
// profile's trees loaded. Each job has a worker of its own, ended when the
// job ends; the page hears how far it has come and gets the trees whole.
import type { LegacyTexts } from "./loadPlan";
import type { FamilyTree } from "./records";
import { inStoredOrder } from "./loadStored";
import { TreeAssembler } from "./treeTransfer";
import type { ImportAnswer, LoadAnswer, TreeWork, WorkerJob, WorkerReport } from "./treeWorkTypes";
import { afterPaint } from "../webView/afterPaint";

/** How long a part waits for a painted frame before the next is asked for (a hidden page paints none). */
const PART_WAITS_MS = 100;

const WORKER_FAILED = "The family-tree worker stopped";

/** Sends the job and reads the worker's reports until `finish` answers something other than undefined. */
function runJob<T>(
  job: Exclude<WorkerJob, { job: "taken" }>,
  onWork: (work: TreeWork) => void,
  finish: (report: WorkerReport, trees: FamilyTree[]) => T | undefined,
  failed: (message: string) => T,
): Promise<T> {
  return new Promise((done) => {
    const worker = new Worker(new URL("./treeWorker.ts", import.meta.url), { type: "module" });
    const assembler = new TreeAssembler();
    const trees: FamilyTree[] = [];
    let loading: { done: number; total: number } | null = null;
    const end = (answer: T) => {
      worker.terminate();
      done(answer);
    };
    worker.onmessage = (event: MessageEvent<WorkerReport>) => {
      const report = event.data;
      if (report.type === "progress") {
        if (report.work.stage === "loading") loading = { done: 0, total: report.work.total };
        onWork(report.work);
        return;
      }
      if (report.type === "part") {
        const tree = assembler.add(report.part);
        if (tree) trees.push(tree);
        if (loading && report.part.kind === "people") {
          loading.done += report.part.records.length;
          onWork({ stage: "loading", ...loading });
        }
        afterPaint(() => worker.postMessage({ job: "taken" } satisfies WorkerJob), PART_WAITS_MS);
        return;
      }
      const answer = finish(report, trees);
      if (answer !== undefined) end(answer);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      end(failed(event.message ? `${WORKER_FAILED}: ${event.message}` : `${WORKER_FAILED}.`));
    };
    worker.postMessage(job);
  });
}

/** Reads, normalises and stores the picked file's tree under a fresh id, off the page's thread. */
export function importInWorker(owner: string, file: File, onWork: (work: TreeWork) => void): Promise<ImportAnswer> {
  return runJob<ImportAnswer>(
    { job: "import", owner, file },
    onWork,
    (report, trees) => {
      if (report.type === "refused") return { ok: false, message: report.message };
      if (report.type === "imported" && trees[0])
        return { ok: true, tree: trees[0], failure: report.failure, notes: report.notes };
      return undefined;
    },
    (message) => ({ ok: false, message }),
  );
}

/** Reads the profile's stored trees (moving the earlier form's over), off the page's thread. */
export function loadInWorker(
  owner: string,
  legacy: LegacyTexts,
  onWork: (work: TreeWork) => void,
  onOpened: (tree: FamilyTree) => void,
): Promise<LoadAnswer> {
  return runJob<LoadAnswer>(
    { job: "load", owner, legacy },
    onWork,
    (report, trees) => {
      if (report.type === "unavailable") return { ok: false, message: report.message };
      if (report.type === "opened" && trees[0]) onOpened(trees[0]);
      if (report.type !== "loaded") return undefined;
      const { order, activeId, movedFrom, unreadable, failure } = report;
      return { ok: true, trees: inStoredOrder(trees, order), activeId, movedFrom, unreadable, failure };
    },
    (message) => ({ ok: false, message }),
  );
}
