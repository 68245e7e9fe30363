// The semantic index panel's state: the index's status and the embedding
// model (saved and as typed), and the operations on them (build, set the
// model, clear), one at a time, each followed by reading the status again.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../../backend/errorText";
import { semanticClient } from "../../backend/clients/semanticClient";
import { jobProgressClient } from "../../backend/clients/jobProgressClient";
import { useJobProgress } from "../progress/useJobProgress";
import type { SemanticIndexStatus } from "../../backend/records";
import { reindexProgress, reindexSummary } from "./semanticText";

const semanticCalls = semanticClient();

export type Busy = "build" | "save" | "clear" | null;

export function useSemanticIndex(onStatus: (status: SemanticIndexStatus) => void) {
  const [status, setStatus] = useState<SemanticIndexStatus | null>(null);
  const [savedModel, setSavedModel] = useState("");
  const [draftModel, setDraftModel] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  // A notice that reports failures (a build with failed notes) is not drawn as a success.
  const [notice, setNotice] = useState<{ text: string; failed: boolean } | null>(null);
  const [error, setError] = useState<string | null>(null);
  // Only while the reindex itself runs: its progress goes as soon as its report is in.
  const [reindexing, setReindexing] = useState(false);
  const building = reindexProgress(useJobProgress("reindex_semantic", reindexing));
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

  // A reindex started on an earlier visit still runs: starting it again joins
  // it (the back-end runs one at a time), so its progress shows here and its
  // report ends it, and Rebuild waits for it rather than starting another.
  const joinRunning = useRef(() => {});
  useEffect(() => {
    let live = true;
    jobProgressClient()
      .read("reindex_semantic")
      .then((running) => {
        if (live && running) joinRunning.current();
      })
      .catch(() => {});
    return () => {
      live = false;
    };
  }, []);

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

  const build = () =>
    operate("build", async () => {
      setReindexing(true);
      const report = await semanticCalls.reindex().finally(() => setReindexing(false));
      return { notice: reindexSummary(report), error: report.failures[0] };
    });

  joinRunning.current = () => void build();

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
