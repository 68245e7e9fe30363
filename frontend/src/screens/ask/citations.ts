// The numbered citations of an answer built from the notes: "[3]" refers to
// the third source. Marks below 1 are plain text.
export type AnswerRun = { kind: "text"; text: string } | { kind: "cite"; text: string; n: number };

export function parseCitations(answer: string): AnswerRun[] {
  const runs: AnswerRun[] = [];
  let since = 0;
  for (const match of answer.matchAll(/\[(\d{1,2})\]/g)) {
    const n = Number(match[1]);
    if (n < 1) continue;
    const at = match.index ?? 0;
    if (at > since) runs.push({ kind: "text", text: answer.slice(since, at) });
    runs.push({ kind: "cite", text: match[0], n });
    since = at + match[0].length;
  }
  if (since < answer.length) runs.push({ kind: "text", text: answer.slice(since) });
  return runs.length > 0 ? runs : [{ kind: "text", text: answer }];
}

/** The cited numbers in order of first appearance, each once. */
export function citedNumbers(runs: readonly AnswerRun[]): number[] {
  const seen: number[] = [];
  for (const run of runs) if (run.kind === "cite" && !seen.includes(run.n)) seen.push(run.n);
  return seen;
}

export const NOT_FOUND_REPLY = "I could not find that in your notes.";

/** Whether the answer is the fixed reply for "nothing relevant", whatever its closing marks. */
export function isNotFoundAnswer(answer: string): boolean {
  return answer.trim().replace(/[.!]+$/, "") === NOT_FOUND_REPLY.replace(/\.$/, "");
}
