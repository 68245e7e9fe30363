// The Places tab: every place named in the tree, with the people credited to
// it. Its rows (placeRows) are one height, so only those in view are drawn.
import { fullLabel } from "../../familyTree/names";
import { placeSteps } from "../../familyTree/places";
import type { FamilyTree } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import { LINK, plural } from "./fields";
import { placeRows } from "./placeRows";
import { TreeListLoading } from "./TreeListLoading";
import { useRowWindow } from "../../ui/rowWindow";
import { treeList, useTreeList } from "./useTreeList";

const ROW_REM = 2;
/** The people of a place shown side by side on one row. */
const PEOPLE_PER_ROW = 3;

const placeLists = treeList(function* (tree) {
  return placeRows(yield* placeSteps(tree), PEOPLE_PER_ROW);
});

export function PlacesTab({ tree, onSelect }: { tree: FamilyTree; onSelect(personId: string): void }) {
  const made = useTreeList(placeLists, tree);
  const rows = made ?? [];
  const [scroller, shown] = useRowWindow<HTMLDivElement>(ROW_REM, rows.length, { unit: "rem" });
  // The scroller is always drawn, so the window follows it from the first render on.
  return (
    <div ref={scroller} className="h-full overflow-auto p-4">
      {made === null ? (
        <TreeListLoading what="places" />
      ) : rows.length === 0 ? (
        <p className="p-2 text-sm text-muted-foreground">
          No places recorded. They are collected from birth, death, marriage and other facts.
        </p>
      ) : (
        <ul aria-label="Places" className="flex flex-col">
          {shown.above > 0 && <li aria-hidden style={{ height: shown.above }} />}
          {rows.slice(shown.start, shown.end).map((row) =>
            row.kind === "place" ? (
              <li
                key={row.key}
                style={{ height: `${ROW_REM}rem` }}
                className="flex items-end gap-3 border-b border-white/10 pb-1"
              >
                <h3 className="truncate font-semibold">{row.place.name}</h3>
                <p className="shrink-0 text-xs text-muted-foreground">{`${plural(row.place.count, "fact", "facts")} · ${plural(row.place.personIds.length, "person", "people")}`}</p>
              </li>
            ) : (
              <li
                key={row.key}
                aria-label={`People of ${row.place.name}`}
                style={{ height: `${ROW_REM}rem` }}
                className="grid grid-cols-3 items-center gap-x-3 text-sm"
              >
                {row.personIds.map((id) => {
                  const person = personById(tree, id);
                  return person ? (
                    <button key={id} type="button" className={cn(LINK, "truncate")} onClick={() => onSelect(id)}>
                      {fullLabel(person)}
                    </button>
                  ) : (
                    <span key={id} />
                  );
                })}
              </li>
            ),
          )}
          {shown.below > 0 && <li aria-hidden style={{ height: shown.below }} />}
        </ul>
      )}
    </div>
  );
}
