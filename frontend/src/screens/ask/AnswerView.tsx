// The answer to a question about the notes: its text with each citation a
// button to the passage's note (or "not found" with a hint), then the sources
// in order, the cited ones marked.
import { cn } from "../../text/cn";
import type { AskAnswer } from "../../backend/records";
import { percentText } from "../../ui/semantic/semanticText";
import { isNotFoundAnswer } from "./citations";
import type { AnswerRun } from "./citations";

interface AnswerViewProps {
  answer: AskAnswer;
  askedQuestion: string;
  runs: AnswerRun[];
  cited: number[];
  open(id: string): void;
}

export function AnswerView({ answer, askedQuestion, runs, cited, open }: AnswerViewProps) {
  const sources = answer.sources;
  return (
    <section aria-live="polite" aria-labelledby="answer-heading" className="mt-6">
      <h2 id="answer-heading" className="mb-2 text-sm font-semibold text-muted-foreground">
        Answer to “{askedQuestion}”
      </h2>
      {isNotFoundAnswer(answer.answer) ? (
        <p className="rounded-lg border border-dashed p-4 text-sm">
          {answer.answer}{" "}
          {sources.length > 0
            ? "The notes below were the closest matches, but none of them answer it — try naming the topic the way you wrote it down."
            : "Try different words, or build the semantic index on the Search page if it has never been built."}
        </p>
      ) : (
        <p className="glass-card whitespace-pre-wrap rounded-lg border p-4 leading-relaxed" data-testid="answer-text">
          {runs.map((run, i) => {
            if (run.kind === "text") return <span key={i}>{run.text}</span>;
            const source = sources[run.n - 1];
            return (
              <button
                key={i}
                type="button"
                title={source ? `Open “${source.title || "Untitled"}”` : "No such source"}
                disabled={!source}
                onClick={() => source && open(source.document_id)}
                className={cn(
                  "mx-0.5 rounded px-1 align-baseline text-xs font-semibold",
                  source
                    ? "bg-electric-blue/20 text-electric-blue hover:bg-electric-blue/30"
                    : "cursor-default text-muted-foreground",
                )}
              >
                {run.text}
              </button>
            );
          })}
        </p>
      )}
      {sources.length > 0 ? (
        <>
          <h3 className="mb-2 mt-5 text-sm font-semibold">From your notes ({sources.length})</h3>
          <ol className="space-y-2">
            {sources.map((source, i) => (
              <li key={`${source.document_id}-${i}`}>
                <button
                  type="button"
                  onClick={() => open(source.document_id)}
                  className={cn(
                    "glass-card flex w-full gap-3 rounded-lg border p-3 text-left transition hover:border-electric-blue/60",
                    cited.includes(i + 1) && "border-electric-blue/70",
                  )}
                >
                  <span className="font-mono text-sm text-electric-blue">{i + 1}</span>
                  <span className="min-w-0 flex-1">
                    <span className="flex items-center justify-between gap-2">
                      <span dir="auto" className="font-medium">
                        {source.title || "Untitled"}
                      </span>
                      <span className="text-xs text-muted-foreground">{percentText(source.score)}</span>
                    </span>
                    <span dir="auto" className="mt-1 line-clamp-2 text-sm text-muted-foreground">
                      {source.snippet}
                    </span>
                  </span>
                </button>
              </li>
            ))}
          </ol>
        </>
      ) : null}
    </section>
  );
}
