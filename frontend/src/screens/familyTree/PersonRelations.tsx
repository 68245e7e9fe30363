// The person panel's Relations tab: parents, partners, children and siblings,
// and the box that adds a new relative or links someone already in the tree
// (AddRelative.tsx).
import { unlinkChild, unlinkPartner } from "../../familyTree/editOperations";
import { fullLabel } from "../../familyTree/names";
import { PEDIGREE_LABELS, type FamilyTree, type TreePerson } from "../../familyTree/records";
import { childrenOf, parentsOf, partnersOf, personById, siblingsOf, type Relative } from "../../familyTree/relations";
import type { ApplyStep } from "../../familyTree/treeStore";
import { cn } from "../../text/cn";
import { AddRelative } from "./AddRelative";
import { BUTTON, LINK } from "./fields";

interface ListProps {
  title: string;
  empty: string;
  tree: FamilyTree;
  relatives: Array<Relative & { pedigree?: keyof typeof PEDIGREE_LABELS }>;
  onSelect(personId: string): void;
  pedigreeInLabel?: boolean;
  onUnlink?(relative: Relative): void;
}

function RelativeList({ title, empty, tree, relatives, onSelect, pedigreeInLabel, onUnlink }: ListProps) {
  return (
    <section aria-label={title}>
      <h3 className="mb-1 text-xs font-semibold text-muted-foreground">{title}</h3>
      {relatives.length === 0 ? (
        <p className="text-sm text-muted-foreground">{empty}</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {relatives.map((relative) => {
            const person = personById(tree, relative.personId);
            if (!person) return null;
            const pedigree = relative.pedigree ? PEDIGREE_LABELS[relative.pedigree] : null;
            return (
              <li key={`${relative.familyId}-${relative.personId}`} className="flex items-center gap-2 text-sm">
                <button
                  type="button"
                  className={cn(LINK, "min-w-0 flex-1 truncate")}
                  onClick={() => onSelect(person.id)}
                >
                  {fullLabel(person)}
                  {pedigreeInLabel && pedigree && ` (${pedigree})`}
                </button>
                {!pedigreeInLabel && pedigree && <span className="text-xs text-muted-foreground">{pedigree}</span>}
                {onUnlink && (
                  <button type="button" className={cn(BUTTON, "py-0.5 text-xs")} onClick={() => onUnlink(relative)}>
                    Unlink
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

export function PersonRelations({
  tree,
  person,
  apply,
  onSelect,
}: {
  tree: FamilyTree;
  person: TreePerson;
  apply: ApplyStep;
  onSelect(personId: string): void;
}) {
  return (
    <div className="flex flex-col gap-4">
      <RelativeList
        title="Parents"
        empty="No parents recorded."
        tree={tree}
        relatives={parentsOf(tree, person.id)}
        onSelect={onSelect}
        pedigreeInLabel
        onUnlink={(r) => apply((t) => unlinkPartner(t, r.familyId, r.personId))}
      />
      <RelativeList
        title="Partners"
        empty="No partners recorded."
        tree={tree}
        relatives={partnersOf(tree, person.id)}
        onSelect={onSelect}
        onUnlink={(r) => apply((t) => unlinkPartner(t, r.familyId, r.personId))}
      />
      <RelativeList
        title="Children"
        empty="No children recorded."
        tree={tree}
        relatives={childrenOf(tree, person.id)}
        onSelect={onSelect}
        onUnlink={(r) => apply((t) => unlinkChild(t, r.familyId, r.personId))}
      />
      <RelativeList
        title="Siblings"
        empty="No siblings recorded."
        tree={tree}
        relatives={siblingsOf(tree, person.id)}
        onSelect={onSelect}
      />
      <AddRelative tree={tree} person={person} apply={apply} onSelect={onSelect} />
    </div>
  );
}
