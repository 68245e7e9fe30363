// The Timeline tab: every dated fact of the tree in order. A tree of fifty
// thousand people has a hundred thousand facts and more, so only the rows in
// view are drawn (useRowWindow): each row is one height, its note on one line.
import type { FamilyTree } from "../../familyTree/records";
import { timelineSteps } from "../../familyTree/timeline";
import { LINK } from "./fields";
import { TreeListLoading } from "./TreeListLoading";
import { useRowWindow } from "../../ui/rowWindow";
import { treeList, useTreeList } from "./useTreeList";

const timelines = treeList(timelineSteps);

/** Every row is this many rem high: the fact and the person, the date and place, the note. */
const ROW_REM = 4;

export function TimelineTab({ tree, onSelect }: { tree: FamilyTree; onSelect(personId: string): void }) {
  const made = useTreeList(timelines, tree);
  const entries = made ?? [];
  const [scroller, shown] = useRowWindow<HTMLDivElement>(ROW_REM, entries.length, { unit: "rem" });
  // The scroller is always drawn, so the window follows it from the first render on.
  return (
    <div ref={scroller} className="h-full overflow-auto p-4">
      {made === null ? (
        <TreeListLoading what="timeline" />
      ) : entries.length === 0 ? (
        <p className="p-2 text-sm text-muted-foreground">
          No dated facts yet. Birth, marriage and death dates appear here as you add them.
        </p>
      ) : (
        <ol aria-label="Dated facts" className="flex flex-col">
          {shown.above > 0 && <li aria-hidden style={{ height: shown.above }} />}
          {entries.slice(shown.start, shown.end).map((entry, at) => (
            <li
              key={entry.id}
              aria-setsize={entries.length}
              aria-posinset={shown.start + at + 1}
              style={{ height: `${ROW_REM}rem` }}
              className="flex gap-3 overflow-hidden border-b border-white/5 py-1.5 text-sm"
            >
              <span className="w-12 shrink-0 tabular-nums text-muted-foreground">{entry.year ?? "—"}</span>
              <div className="min-w-0 flex-1">
                <p className="truncate">
                  <strong>{entry.label}</strong>{" "}
                  <button type="button" className={LINK} onClick={() => onSelect(entry.personId)}>
                    {entry.personName}
                  </button>
                </p>
                <p className="truncate text-xs text-muted-foreground">
                  {[entry.date, entry.place].filter((part) => part !== "").join(" · ") || "Date not recorded"}
                </p>
                {entry.note && (
                  <p className="truncate text-xs" title={entry.note}>
                    {entry.note}
                  </p>
                )}
              </div>
            </li>
          ))}
          {shown.below > 0 && <li aria-hidden style={{ height: shown.below }} />}
        </ol>
      )}
    </div>
  );
}
