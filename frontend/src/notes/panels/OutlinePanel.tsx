// Word and character counts, reading time, the note's word goal and a
// clickable outline of its headings.
import { Target } from "lucide-react";
import { nounFor } from "../../ui/counted";
import { cn } from "../../text/cn";
import type { Block } from "../../backend/records";
import { scrollToBlock } from "../editor/blockRows";
import {
  buildOutline,
  goalFromAnswer,
  goalProgress,
  noteCharacterCount,
  noteWordCount,
  readingMinutes,
  readingTimeText,
  SUGGESTED_GOAL,
} from "./outline";

const formatted = (n: number) => n.toLocaleString();

export function OutlinePanel({ blocks, goal, onGoal }: { blocks: Block[]; goal: number; onGoal(goal: number): void }) {
  const words = noteWordCount(blocks);
  const characters = noteCharacterCount(blocks);
  const minutes = readingMinutes(words);
  const progress = goalProgress(words, goal);
  const outline = buildOutline(blocks);

  const askGoal = () => {
    const answer = window.prompt(
      "Word goal for this note (0 clears it)",
      String(progress ? progress.goal : SUGGESTED_GOAL),
    );
    const next = goalFromAnswer(answer);
    if (next !== null) onGoal(next);
  };

  return (
    // Sticks 1 rem below the note's toolbar (3 rem high), which stays over the page as it scrolls.
    <aside
      aria-label="Outline and word count"
      className="sticky top-16 hidden w-[15rem] shrink-0 flex-col gap-4 self-start lg:flex"
    >
      <section className="glass-card rounded-lg border border-white/10 p-3 text-sm">
        <div className="mb-2 flex items-center justify-between">
          <h2 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">Stats</h2>
          <button
            type="button"
            onClick={askGoal}
            className="flex items-center gap-1 rounded px-1.5 py-0.5 text-xs text-electric-blue hover:bg-electric-blue/10"
          >
            <Target className="h-3.5 w-3.5" aria-hidden />
            Goal
          </button>
        </div>
        <dl className="grid grid-cols-2 gap-y-1">
          <dt className="text-muted-foreground">Words</dt>
          <dd className="text-right tabular-nums" data-stat="words">
            {formatted(words)}
          </dd>
          <dt className="text-muted-foreground">Characters</dt>
          <dd className="text-right tabular-nums" data-stat="characters">
            {formatted(characters)}
          </dd>
          <dt className="text-muted-foreground">Reading</dt>
          <dd className="text-right tabular-nums">{minutes === 0 ? "—" : `${minutes} min`}</dd>
          <dt className="text-muted-foreground">Goal</dt>
          <dd className={cn("text-right tabular-nums", progress?.done && "font-semibold text-emerald")}>
            {progress ? formatted(progress.goal) : "—"}
          </dd>
        </dl>
        {progress ? (
          <div className="mt-2">
            <div
              role="progressbar"
              aria-valuenow={progress.percent}
              aria-valuemin={0}
              aria-valuemax={100}
              className="h-1.5 overflow-hidden rounded-full bg-white/10"
            >
              <div
                className={cn("h-full rounded-full", progress.done ? "bg-emerald" : "bg-gradient-primary")}
                style={{ width: `${progress.percent}%` }}
              />
            </div>
            <p className="mt-1 text-xs text-muted-foreground">
              {progress.done
                ? `Goal reached (+${formatted(words - progress.goal)})`
                : `${formatted(progress.remaining)} ${nounFor(progress.remaining, "word")} to go · ${progress.percent}%`}
            </p>
          </div>
        ) : null}
      </section>
      <p className="-mt-2 px-1 text-xs text-muted-foreground">{readingTimeText(words)}</p>
      <section className="text-sm">
        <h2 className="mb-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">Outline</h2>
        {outline.length === 0 ? (
          <p className="text-xs text-muted-foreground">Add a heading to build an outline.</p>
        ) : (
          <nav aria-label="Outline" className="flex flex-col">
            {outline.map((entry) => (
              <button
                key={entry.blockId}
                type="button"
                title={entry.text}
                dir="auto"
                onClick={() => scrollToBlock(entry.blockId, "start")}
                style={{ paddingLeft: 6 + (entry.level - 1) * 10 }}
                className={cn(
                  "truncate rounded py-0.5 pr-1 text-left hover:bg-white/[0.06]",
                  entry.level === 1 && "font-semibold",
                  entry.level === 3 && "text-xs text-muted-foreground",
                )}
              >
                {entry.text}
              </button>
            ))}
          </nav>
        )}
      </section>
    </aside>
  );
}
