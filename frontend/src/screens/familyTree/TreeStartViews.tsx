// What the family-tree screen shows before there is a chart to draw: the load
// on its way, no tree at all, and a tree without people.
import { Users } from "lucide-react";
import type { TreeWork } from "../../familyTree/treeWorkTypes";
import { BUTTON } from "./fields";
import { Button } from "../../ui/Button";
import { WorkProgress } from "./WorkProgress";

export function TreeLoading({ work }: { work: TreeWork | null }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8">
      <Users className="h-10 w-10 text-electric-blue" aria-hidden />
      {work && <WorkProgress work={work} className="flex w-72 flex-col gap-2 text-center" />}
    </div>
  );
}

export function NoTreeOpen({ onCreate }: { onCreate(): void }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <Users className="h-10 w-10 text-electric-blue" aria-hidden />
      <h1 className="text-xl font-semibold">No family tree is open</h1>
      <p className="max-w-md text-sm text-muted-foreground">
        A tree is a set of people and the families that join them. Make one, then add the first person.
      </p>
      <Button look="primary" className="inline-flex items-center gap-1.5 font-medium" onClick={onCreate}>
        Create a tree
      </Button>
    </div>
  );
}

export function EmptyTreeStart({
  name,
  onAdd,
  onImport,
  importing,
}: {
  name: string;
  onAdd(): void;
  onImport(): void;
  importing: boolean;
}) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <Users className="h-10 w-10 text-electric-blue" aria-hidden />
      <h2 className="text-lg font-semibold">{`\u201c${name}\u201d is empty`}</h2>
      <p className="max-w-lg text-sm text-muted-foreground">
        Add yourself, a grandparent, anyone you know something about. Every other person is added from their relations,
        so the tree grows outwards from where you start.
      </p>
      <div className="flex gap-2">
        <Button look="primary" className="inline-flex items-center gap-1.5 font-medium" onClick={onAdd}>
          Add the first person
        </Button>
        <button type="button" className={BUTTON} onClick={onImport} disabled={importing}>
          Import a GEDCOM or backup
        </button>
      </div>
    </div>
  );
}
