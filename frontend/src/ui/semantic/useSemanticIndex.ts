// The semantic index panel's state: the index's status and the embedding
// model (saved and as typed), and the operations on them (build, set the
// model, clear), one at a time, each followed by reading the status again.
// The build is the page's reindex run (reindexRun.ts), which outlives the
// panel: while it runs the panel shows it, and its report when it ends.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../../backend/errorText";
import { semanticClient } from "../../backend/clients/semanticClient";
import { jobProgressClient } from "../../backend/clients/jobProgressClient";
import { useJobProgress } from "../progress/useJobProgress";
import { useJobEnd, usePageJob } from "../progress/pageJob";
import type { SemanticIndexStatus } from "../../backend/records";
import { reindexProgress, reindexSummary } from "./semanticText";
import { reindexRun, startReindex } from "./reindexRun";

const semanticCalls = semanticClient();

export type Busy = "build" | "save" | "clear" | null;

export function useSemanticIndex(onStatus: (status: SemanticIndexStatus) => void) {
  const [status, setStatus] = useState<SemanticIndexStatus | null>(null);
  const [savedModel, setSavedModel] = useState("");
  const [draftModel, setDraftModel] = useState("");
  const [ownBusy, setBusy] = useState<Busy>(null);
  // A notice that reports failures (a build with failed notes) is not drawn as a success.
  const [notice, setNotice] = useState<{ text: string; failed: boolean } | null>(null);
  const [error, setError] = useState<string | null>(null);
  // The reindex is busy for as long as its run lasts, whoever started it; its progress goes with its report.
  const run = usePageJob(reindexRun);
  const busy: Busy = run.running ? "build" : ownBusy;
  const building = reindexProgress(useJobProgress("reindex_semantic", run.running));
  const onStatusRef = useRef(onStatus);
  onStatusRef.current = onStatus;

  const refresh = useCallback(async () => {
    try {
      const [next, settings] = await Promise.all([semanticCalls.status(), semanticCalls.getSettings()]);
      setStatus(next);
      onStatusRef.current(next);
      setSavedModel(settings.embedding_model);
      setDraftModel(settings.embedding_model);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  // A reindex the back-end runs that this page did not start (the page was
  // loaded again meanwhile): starting it joins it, so its progress shows here
  // and its report ends it, and Rebuild waits for it rather than starting another.
  useEffect(() => {
    let live = true;
    jobProgressClient()
      .read("reindex_semantic")
      .then((running) => {
        if (live && running) void startReindex().catch(() => {});
      })
      .catch(() => {});
    return () => {
      live = false;
    };
  }, []);

  // The run's end, shown once: the report as the notice (with its first
  // failure as the error, kept after the refresh), or the failure as the error.
  useJobEnd(reindexRun, (ended) => {
    if (!("result" in ended)) {
      setError(errorText(ended.failure));
      return;
    }
    const report = ended.result;
    const failure = report.failures[0];
    setNotice({ text: reindexSummary(report), failed: failure !== undefined });
    void refresh().then(() => {
      if (failure !== undefined) setError(failure);
    });
  });

  /** Runs one panel operation: `work` answers the notice and, optionally, an error to keep after the refresh. */
  const operate = async (kind: Exclude<Busy, null>, work: () => Promise<{ notice: string; error?: string }>) => {
    setBusy(kind);
    setNotice(null);
    setError(null);
    try {
      const done = await work();
      setNotice({ text: done.notice, failed: done.error !== undefined });
      await refresh();
      if (done.error) setError(done.error);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(null);
    }
  };

  const build = () => {
    if (busy) return;
    setNotice(null);
    setError(null);
    // The run's end is shown by the effect above, here or on the panel's next opening.
    void startReindex().catch(() => {});
  };

  const setModel = () => {
    if (draftModel === savedModel || busy) return;
    const name = draftModel.trim();
    void operate("save", async () => {
      await semanticCalls.setEmbeddingModel(name);
      return {
        notice: name
          ? `Embedding model set to “${name}”. Rebuild the index to use it.`
          : "Using the default embedding model. Rebuild the index to use it.",
      };
    });
  };

  const clear = () =>
    operate("clear", async () => {
      await semanticCalls.clear();
      return { notice: "Index cleared. Search by meaning is off until you rebuild." };
    });

  return { status, savedModel, draftModel, setDraftModel, busy, notice, error, building, build, setModel, clear };
}
