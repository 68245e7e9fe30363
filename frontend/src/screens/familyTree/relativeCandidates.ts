// Who may be linked to a person as a relative of a kind: everybody but the
// person and their present relatives of that kind, and nobody whose link
// would make a loop of descent.
import type { FamilyTree, TreePerson } from "../../familyTree/records";
import { ancestorIds, childrenOf, descendantIds, parentsOf, partnersOf, siblingsOf } from "../../familyTree/relations";

export type RelativeKind = "father" | "mother" | "partner" | "child" | "sibling";

export const RELATIVE_KINDS: ReadonlyArray<{ id: RelativeKind; label: string }> = [
  { id: "father", label: "Father" },
  { id: "mother", label: "Mother" },
  { id: "partner", label: "Partner" },
  { id: "child", label: "Child" },
  { id: "sibling", label: "Sibling" },
];

function presentRelatives(tree: FamilyTree, personId: string, kind: RelativeKind): Set<string> {
  const relatives =
    kind === "father" || kind === "mother"
      ? parentsOf(tree, personId)
      : kind === "partner"
        ? partnersOf(tree, personId)
        : kind === "child"
          ? childrenOf(tree, personId)
          : siblingsOf(tree, personId);
  return new Set(relatives.map((relative) => relative.personId));
}

export function relativeCandidates(tree: FamilyTree, personId: string, kind: RelativeKind): TreePerson[] {
  const present = presentRelatives(tree, personId, kind);
  // The person's line, walked once each way, rather than a walk for every person of the tree.
  const ancestors = ancestorIds(tree, personId);
  const descendants = descendantIds(tree, personId);
  return tree.people.filter((other) => {
    if (other.id === personId || present.has(other.id)) return false;
    const ancestor = ancestors.has(other.id);
    const descendant = descendants.has(other.id);
    if (kind === "child") return !ancestor;
    if (kind === "father" || kind === "mother") return !descendant;
    return !ancestor && !descendant;
  });
}
