// The words and figures of a progress display: one shape, `Progress`, for
// every long job, whether the back-end tells it or the page counts it.

/** How far a job has come: `done` of `total` (null when the total is not known yet), and the line to show. */
export interface Progress {
  done: number;
  total: number | null;
  text: string;
}

/** Millions of bytes with one decimal: 19.5. */
export const megabytesText = (bytes: number) => (bytes / 1_000_000).toFixed(1);

/** "19.5 of 26.5 MB", or "19.5 MB" when the total is not known. */
export function bytesText(received: number, total: number | null): string {
  return total !== null && total > 0
    ? `${megabytesText(received)} of ${megabytesText(total)} MB`
    : `${megabytesText(received)} MB`;
}

/** "3 of 12 notes" (the noun in the singular when the total is 1). */
export function countText(done: number, total: number, noun: string, plural = `${noun}s`): string {
  return `${done} of ${total} ${total === 1 ? noun : plural}`;
}

/** The share done, 0 to 100, or null when the total is not known. */
export function percentDone(progress: Pick<Progress, "done" | "total">): number | null {
  if (progress.total === null || progress.total <= 0) return null;
  return Math.min(100, Math.max(0, Math.round((progress.done / progress.total) * 100)));
}

/** A counted job's progress: "Importing 3 of 10 files". */
export function countedProgress(action: string, done: number, total: number, noun: string, plural?: string): Progress {
  return { done, total, text: `${action} ${countText(done, total, noun, plural)}` };
}
