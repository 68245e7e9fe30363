// "Ask your notes": a question answered by the local model from the closest
// passages of the semantic index, with numbered citations of its sources.
import { Loader2, Sparkles } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../shell/cn";
import { errorText } from "../../shell/errorText";
import { semanticClient } from "../../shell/clients/semanticClient";
import { notePath } from "../../shell/notePath";
import type { AskAnswer } from "../../shell/records";
import { percentText } from "../semantic/semanticText";
import { citedNumbers, isNotFoundAnswer, parseCitations } from "./citations";

export const SLOW_ANSWER_SECONDS = 20;

const EXAMPLES = [
  "What did I decide about the pricing plan?",
  "What is still open from the last team meeting?",
  "Where did I write about the garden renovation?",
];

const semanticCalls = semanticClient();

export function AskScreen() {
  const navigate = useNavigate();
  const [question, setQuestion] = useState("");
  const [answer, setAnswer] = useState<AskAnswer | null>(null);
  const [askedQuestion, setAskedQuestion] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [elapsed, setElapsed] = useState(0);

  useEffect(() => {
    if (!busy) {
      setElapsed(0);
      return;
    }
    const started = Date.now();
    const timer = setInterval(() => setElapsed(Math.floor((Date.now() - started) / 1000)), 1000);
    return () => clearInterval(timer);
  }, [busy]);

  const ask = async () => {
    const q = question.trim();
    if (!q || busy) return;
    setBusy(true);
    setError(null);
    setAnswer(null);
    try {
      const result = await semanticCalls.ask(q);
      setAnswer(result);
      setAskedQuestion(q);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const runs = useMemo(() => (answer ? parseCitations(answer.answer) : []), [answer]);
  const cited = useMemo(() => citedNumbers(runs), [runs]);
  const sources = answer?.sources ?? [];
  const open = (id: string) => navigate(notePath(id));

  const hint =
    busy && elapsed >= SLOW_ANSWER_SECONDS
      ? "Large local models can take a few minutes the first time they run."
      : cited.length > 0
        ? `${cited.length} cited`
        : "Grounded in the semantic index";

  return (
    <div className="h-full overflow-auto p-6 lg:p-8">
      <div className="mx-auto max-w-3xl">
        <h1 className="flex items-center gap-2 text-2xl font-semibold">
          <Sparkles className="h-6 w-6 text-electric-blue" aria-hidden /> Ask your notes
        </h1>
        <p className="mt-1 text-sm text-muted-foreground">
          Answers are built only from your notes, with the passage each claim came from. Runs on the local model — nothing is
          uploaded.
        </p>

        <div className="glow-border mt-5 rounded-lg p-3">
          <textarea
            rows={2}
            aria-label="Question about your notes"
            value={question}
            onChange={(event) => setQuestion(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && !event.shiftKey) {
                event.preventDefault();
                void ask();
              }
            }}
            placeholder="What did I decide about pricing?   (Enter to ask, Shift+Enter for a new line)"
            className="w-full resize-none bg-transparent outline-none placeholder:text-muted-foreground/60 focus-visible:shadow-none focus-visible:outline-none"
          />
          <div className="mt-2 flex items-center justify-between gap-3">
            <span className="text-xs text-muted-foreground" data-testid="ask-hint">
              {hint}
            </span>
            <button
              type="button"
              disabled={busy || !question.trim()}
              onClick={() => void ask()}
              className="flex items-center gap-1.5 rounded-md bg-gradient-primary px-4 py-1.5 text-sm text-white shadow-glow-blue disabled:opacity-50"
            >
              {busy ? (
                <>
                  <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Reading… {elapsed}s
                </>
              ) : (
                "Ask"
              )}
            </button>
          </div>
        </div>

        {error ? (
          <div role="alert" className="mt-5 rounded-lg border border-destructive/40 bg-destructive/10 p-4">
            <p className="font-medium text-destructive">That question could not be answered</p>
            <p className="mt-1 text-sm">{error}</p>
          </div>
        ) : null}

        {answer ? (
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
                        source ? "bg-electric-blue/20 text-electric-blue hover:bg-electric-blue/30" : "cursor-default text-muted-foreground",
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
                            <span className="font-medium">{source.title || "Untitled"}</span>
                            <span className="text-xs text-muted-foreground">{percentText(source.score)}</span>
                          </span>
                          <span className="mt-1 line-clamp-2 text-sm text-muted-foreground">{source.snippet}</span>
                        </span>
                      </button>
                    </li>
                  ))}
                </ol>
              </>
            ) : null}
          </section>
        ) : null}

        {!answer && !error && !busy ? (
          <section className="mt-8">
            <h2 className="mb-2 text-sm font-semibold text-muted-foreground">Questions this works well for</h2>
            <ul className="space-y-1 text-sm">
              {EXAMPLES.map((example) => (
                <li key={example} className="text-muted-foreground">
                  {example}
                </li>
              ))}
            </ul>
          </section>
        ) : null}
      </div>
    </div>
  );
}
