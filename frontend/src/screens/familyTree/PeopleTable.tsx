// The People tab: one table row a person of the searched, sorted list.
import { fullLabel } from "../../familyTree/names";
import type { FamilyTree, TreePerson } from "../../familyTree/records";
import { familiesAsChild, familiesAsPartner } from "../../familyTree/relations";
import type { PeopleOrder } from "../../familyTree/search";
import { cn } from "../../text/cn";
import { BUTTON } from "./fields";
import { PeopleSearch } from "./PeopleSearch";
import { useRowWindow } from "../../ui/rowWindow";

/** Every row is this many rem high, so only the rows in view need drawing. */
const ROW_REM = 2.25;

/** Partners of every family the person is a child in, added up; and children of every family they are a partner in. */
export function parentAndChildCounts(tree: FamilyTree, personId: string): { parents: number; children: number } {
  let parents = 0;
  let children = 0;
  for (const family of familiesAsChild(tree, personId)) parents += family.partners.length;
  for (const family of familiesAsPartner(tree, personId)) children += family.children.length;
  return { parents, children };
}

export interface PeopleTableProps {
  tree: FamilyTree;
  people: TreePerson[];
  startId: string | null;
  selectedId: string | null;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
  /** The search, on narrow windows where the people list is hidden. */
  search: { text: string; setText(text: string): void; order: PeopleOrder; setOrder(order: PeopleOrder): void } | null;
}

export function PeopleTable({ tree, people, startId, selectedId, onSelect, onFocus, search }: PeopleTableProps) {
  const [scroller, shown] = useRowWindow<HTMLDivElement>(ROW_REM, people.length, { unit: "rem" });
  return (
    <div ref={scroller} className="h-full overflow-auto p-4">
      {search && (
        <div className="mb-3 max-w-sm">
          <PeopleSearch {...search} placeholder="Search people…" />
        </div>
      )}
      <table className="w-full text-left text-sm">
        <thead className="text-xs uppercase tracking-wide text-muted-foreground">
          <tr>
            {["Name", "Born", "Died", "Parents", "Children", "Start"].map((column) => (
              <th key={column} className="border-b border-white/10 px-2 py-2 font-medium">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {shown.above > 0 && <tr aria-hidden style={{ height: shown.above }} />}
          {people.slice(shown.start, shown.end).map((person) => {
            const counts = parentAndChildCounts(tree, person.id);
            return (
              <tr
                key={person.id}
                onClick={() => onSelect(person.id)}
                aria-selected={person.id === selectedId}
                style={{ height: `${ROW_REM}rem` }}
                className={cn(
                  "cursor-pointer border-b border-white/5 hover:bg-white/5",
                  person.id === selectedId && "bg-electric-blue/10",
                )}
              >
                <td className="whitespace-nowrap px-2 py-1.5">
                  {fullLabel(person)}
                  {person.maiden && <span className="text-muted-foreground">{` (née ${person.maiden})`}</span>}
                  {person.tags.length > 0 && (
                    <span className="ml-2 text-xs text-muted-foreground">{person.tags.join(", ")}</span>
                  )}
                </td>
                <td className="px-2 py-1.5">{person.birth.date || "—"}</td>
                <td className="px-2 py-1.5">{person.living ? "Living" : person.death.date || "—"}</td>
                <td className="px-2 py-1.5 tabular-nums">{counts.parents}</td>
                <td className="px-2 py-1.5 tabular-nums">{counts.children}</td>
                <td className="px-2 py-1.5">
                  <button
                    type="button"
                    className={cn(BUTTON, "py-0.5 text-xs")}
                    onClick={(event) => {
                      event.stopPropagation();
                      onFocus(person.id);
                    }}
                  >
                    {person.id === startId ? "Starting" : "Chart"}
                  </button>
                </td>
              </tr>
            );
          })}
          {shown.below > 0 && <tr aria-hidden style={{ height: shown.below }} />}
        </tbody>
      </table>
    </div>
  );
}
