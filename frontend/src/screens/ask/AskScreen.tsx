// "Ask your notes": a question answered by the local model from the closest
// passages of the semantic index, with numbered citations of its sources.
import { Loader2, Sparkles } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { errorText } from "../../backend/errorText";
import { semanticClient } from "../../backend/clients/semanticClient";
import { notePath } from "../../text/notePath";
import type { AskAnswer } from "../../backend/records";
import { AnswerView } from "./AnswerView";
import { citedNumbers, parseCitations } from "./citations";
import { Button } from "../../ui/Button";
import { useScreenField } from "../../ui/screenFocus";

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
  const questionField = useRef<HTMLTextAreaElement>(null);
  useScreenField(questionField);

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
          Answers are built only from your notes, with the passage each claim came from. Runs on the local model —
          nothing is uploaded.
        </p>

        <div className="glow-border mt-5 rounded-lg p-3">
          <textarea
            ref={questionField}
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
            <Button
              look="primary"
              disabled={busy || !question.trim()}
              onClick={() => void ask()}
              className="flex items-center gap-1.5 px-4 py-1.5"
            >
              {busy ? (
                <>
                  <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Reading… {elapsed}s
                </>
              ) : (
                "Ask"
              )}
            </Button>
          </div>
        </div>

        {error ? (
          <div role="alert" className="mt-5 rounded-lg border border-destructive/40 bg-destructive/10 p-4">
            <p className="font-medium text-destructive">That question could not be answered</p>
            <p className="mt-1 text-sm">{error}</p>
          </div>
        ) : null}

        {answer ? (
          <AnswerView answer={answer} askedQuestion={askedQuestion} runs={runs} cited={cited} open={open} />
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
