// The Families tab: one card a family, in tree order. Every card is one
// height (its children scroll inside it), so a tree of twenty thousand
// families draws only the rows of cards in view (useRowWindow), two cards a
// row on wide windows.
import type { FamilyTree } from "../../familyTree/records";
import type { ApplyStep } from "../../familyTree/treeStore";
import { FAMILY_CARD_REM, FamilyCard } from "./FamilyCard";
import { useRowWindow } from "../../ui/rowWindow";
import { useWideWindow } from "../../ui/useWideWindow";

/** A row of cards and the gap under it. */
const ROW_REM = FAMILY_CARD_REM + 0.75;

export function FamiliesTab({
  tree,
  apply,
  onSelect,
}: {
  tree: FamilyTree;
  apply: ApplyStep;
  onSelect(personId: string): void;
}) {
  const columns = useWideWindow(1280) ? 2 : 1;
  const rows = Math.ceil(tree.families.length / columns);
  const [scroller, shown] = useRowWindow<HTMLDivElement>(ROW_REM, rows, { unit: "rem" });
  // The scroller is always drawn, so the window follows it from the first render on.
  return (
    <div ref={scroller} className="h-full overflow-auto p-4">
      {tree.families.length === 0 ? (
        <p className="p-2 text-sm text-muted-foreground">
          No families yet. Open a person and add a partner, a child or a sibling — the family is created with the link.
        </p>
      ) : (
        <>
          {shown.above > 0 && <div aria-hidden style={{ height: shown.above }} />}
          {Array.from({ length: shown.end - shown.start }, (_, at) => {
            const row = shown.start + at;
            const families = tree.families.slice(row * columns, row * columns + columns);
            return (
              <div
                key={families[0]!.id}
                style={{ height: `${ROW_REM}rem` }}
                className={columns === 2 ? "grid grid-cols-2 gap-3 pb-3" : "pb-3"}
              >
                {families.map((family) => (
                  <FamilyCard key={family.id} tree={tree} family={family} apply={apply} onSelect={onSelect} />
                ))}
              </div>
            );
          })}
          {shown.below > 0 && <div aria-hidden style={{ height: shown.below }} />}
        </>
      )}
    </div>
  );
}
