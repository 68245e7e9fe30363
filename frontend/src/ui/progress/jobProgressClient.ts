// The door to the back-end's progress of its long jobs.
import { type Invoke, invoke } from "../../backend/invoke";
import type { JobName } from "../../backend/records";

export const jobProgressClient = {
  read: (job: JobName, call: Invoke = invoke) => call("get_job_progress", { job }),
};
