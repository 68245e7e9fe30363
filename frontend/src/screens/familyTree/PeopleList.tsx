// The people list at the left of the screen: searched, sorted, one entry a person.
import { Star } from "lucide-react";
import { fullLabel, lifeSpan } from "../../familyTree/names";
import type { FamilyTree, TreePerson } from "../../familyTree/records";
import type { PeopleOrder } from "../../familyTree/search";
import { cn } from "../../text/cn";
import { PeopleSearch } from "./PeopleSearch";
import { Portrait } from "./Portrait";
import { useRowWindow } from "../../ui/rowWindow";

/** Every entry is this many rem high, so only the entries in view need drawing. */
const ENTRY_REM = 3;

export interface PeopleListProps {
  tree: FamilyTree;
  people: TreePerson[];
  startId: string | null;
  selectedId: string | null;
  onSelect(personId: string): void;
  search: string;
  setSearch(text: string): void;
  order: PeopleOrder;
  setOrder(order: PeopleOrder): void;
}

export function PeopleList({
  tree,
  people,
  startId,
  selectedId,
  onSelect,
  search,
  setSearch,
  order,
  setOrder,
}: PeopleListProps) {
  const [scroller, shown] = useRowWindow<HTMLUListElement>(ENTRY_REM, people.length, { unit: "rem" });
  return (
    <aside aria-label="People" className="flex w-64 shrink-0 flex-col border-r border-white/10">
      <div className="flex flex-col gap-1 border-b border-white/10 p-3">
        <PeopleSearch
          text={search}
          setText={setSearch}
          order={order}
          setOrder={setOrder}
          placeholder="Search people, places, years…"
        />
        <p
          className="text-xs text-muted-foreground"
          aria-label="People shown"
        >{`${people.length} of ${tree.people.length}`}</p>
      </div>
      <ul ref={scroller} className="min-h-0 flex-1 overflow-y-auto p-1.5">
        {tree.people.length === 0 ? (
          <li className="p-3 text-sm text-muted-foreground">Nobody yet. Add the first person.</li>
        ) : people.length === 0 ? (
          <li className="p-3 text-sm text-muted-foreground">Nobody matches that search.</li>
        ) : (
          <>
            {shown.above > 0 && <li aria-hidden style={{ height: shown.above }} />}
            {people.slice(shown.start, shown.end).map((person) => (
              <li key={person.id} style={{ height: `${ENTRY_REM}rem` }}>
                <button
                  type="button"
                  aria-current={person.id === selectedId ? "true" : undefined}
                  onClick={() => onSelect(person.id)}
                  className={cn(
                    "flex h-full w-full items-center gap-2 rounded-md px-2 text-left transition hover:bg-white/5",
                    person.id === selectedId && "bg-electric-blue/15",
                  )}
                >
                  <Portrait person={person} />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm">{fullLabel(person)}</span>
                    <span className="block text-xs text-muted-foreground">{lifeSpan(person) || "Dates unknown"}</span>
                  </span>
                  {person.id === startId && (
                    <Star className="h-4 w-4 shrink-0 text-sun" aria-label="Starting person" role="img" />
                  )}
                </button>
              </li>
            ))}
            {shown.below > 0 && <li aria-hidden style={{ height: shown.below }} />}
          </>
        )}
      </ul>
    </aside>
  );
}
