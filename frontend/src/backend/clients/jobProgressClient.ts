// The door to the back-end's progress of its long jobs.
import { type Invoke, invoke } from "../invoke";
import type { JobName } from "../records";

export function jobProgressClient(call: Invoke = invoke) {
  return {
    read: (job: JobName) => call("get_job_progress", { job }),
  };
}
