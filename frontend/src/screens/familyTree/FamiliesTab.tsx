// The Families tab: one card a family, in tree order.
import type { FamilyTree } from "../../familyTree/records";
import type { ApplyStep } from "../../familyTree/treeStore";
import { FamilyCard } from "./FamilyCard";

export function FamiliesTab({ tree, apply, onSelect }: { tree: FamilyTree; apply: ApplyStep; onSelect(personId: string): void }) {
  if (tree.families.length === 0) {
    return <p className="p-6 text-sm text-muted-foreground">No families yet. Open a person and add a partner, a child or a sibling — the family is created with the link.</p>;
  }
  return (
    <div className="grid gap-3 p-4 xl:grid-cols-2">
      {tree.families.map((family) => (
        <FamilyCard key={family.id} tree={tree} family={family} apply={apply} onSelect={onSelect} />
      ))}
    </div>
  );
}
