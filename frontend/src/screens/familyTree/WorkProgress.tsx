// A long piece of work on the trees while it runs: its line of text and a
// bar of how much is done, announced politely to a screen reader.
import type { TreeWork } from "../../familyTree/treeWorkTypes";
import { workDone, workText } from "./treeWork";

export function WorkProgress({ work, className }: { work: TreeWork; className?: string }) {
  const done = workDone(work);
  const text = workText(work);
  return (
    <div className={className} aria-live="polite">
      <p className="text-sm text-muted-foreground">{text}</p>
      <progress
        aria-label={text}
        className="h-1.5 w-full accent-electric-blue"
        max={1}
        {...(done === null ? {} : { value: done })}
      />
    </div>
  );
}
