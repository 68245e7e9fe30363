// The progress of a back-end job while the page waits for its answer: asked
// for four times a second while `running`, and gone once it is not. A read
// that fails is skipped (the job's own answer says what went wrong).
import { useEffect, useState } from "react";
import type { Invoke } from "../../backend/invoke";
import type { JobName, JobProgress } from "../../backend/records";
import { jobProgressClient } from "../../backend/clients/jobProgressClient";

export const PROGRESS_POLL_MS = 250;

export function useJobProgress(job: JobName, running: boolean, call?: Invoke): JobProgress | null {
  const [progress, setProgress] = useState<JobProgress | null>(null);
  useEffect(() => {
    if (!running) {
      setProgress(null);
      return;
    }
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const ask = async () => {
      try {
        const next = await jobProgressClient(call).read(job);
        if (live) setProgress(next);
      } catch {
        // The next read tries again.
      }
      if (live) timer = setTimeout(() => void ask(), PROGRESS_POLL_MS);
    };
    void ask();
    return () => {
      live = false;
      clearTimeout(timer);
      setProgress(null);
    };
  }, [job, running, call]);
  return progress;
}
