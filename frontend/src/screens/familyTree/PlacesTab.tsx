// The Places tab: every place named in the tree, with the people credited to it.
import { useMemo } from "react";
import { fullLabel } from "../../familyTree/names";
import { collectPlaces } from "../../familyTree/places";
import type { FamilyTree } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { BOX, LINK, plural } from "./fields";

export function PlacesTab({ tree, onSelect }: { tree: FamilyTree; onSelect(personId: string): void }) {
  const places = useMemo(() => collectPlaces(tree), [tree]);
  if (places.length === 0) return <p className="p-6 text-sm text-muted-foreground">No places recorded. They are collected from birth, death, marriage and other facts.</p>;
  return (
    <div className="grid gap-2 p-4 lg:grid-cols-2">
      {places.map((place) => (
        <section key={place.name} aria-label={place.name} className={BOX}>
          <h3 className="font-semibold">{place.name}</h3>
          <p className="text-xs text-muted-foreground">{`${plural(place.count, "fact", "facts")} · ${plural(place.personIds.length, "person", "people")}`}</p>
          <div className="mt-1 flex flex-wrap gap-x-3 gap-y-1 text-sm">
            {place.personIds.map((id) => {
              const person = personById(tree, id);
              return person ? (
                <button key={id} type="button" className={LINK} onClick={() => onSelect(id)}>
                  {fullLabel(person)}
                </button>
              ) : null;
            })}
          </div>
        </section>
      ))}
    </div>
  );
}
