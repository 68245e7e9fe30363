// The Timeline tab: every dated fact of the tree in order.
import { useMemo } from "react";
import type { FamilyTree } from "../../familyTree/records";
import { buildTimeline } from "../../familyTree/timeline";
import { LINK } from "./fields";

export function TimelineTab({ tree, onSelect }: { tree: FamilyTree; onSelect(personId: string): void }) {
  const entries = useMemo(() => buildTimeline(tree), [tree]);
  if (entries.length === 0) return <p className="p-6 text-sm text-muted-foreground">No dated facts yet. Birth, marriage and death dates appear here as you add them.</p>;
  return (
    <ol className="flex flex-col gap-1 p-4">
      {entries.map((entry) => (
        <li key={entry.id} className="flex gap-3 border-b border-white/5 py-1.5 text-sm">
          <span className="w-12 shrink-0 tabular-nums text-muted-foreground">{entry.year ?? "—"}</span>
          <div className="min-w-0">
            <p>
              <strong>{entry.label}</strong>{" "}
              <button type="button" className={LINK} onClick={() => onSelect(entry.personId)}>
                {entry.personName}
              </button>
            </p>
            <p className="text-xs text-muted-foreground">{[entry.date, entry.place].filter((part) => part !== "").join(" · ") || "Date not recorded"}</p>
            {entry.note && <p className="whitespace-pre-line text-xs">{entry.note}</p>}
          </div>
        </li>
      ))}
    </ol>
  );
}
