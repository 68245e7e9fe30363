// The state of the person panel's "Add a relative" box: which kind of relative
// is being added, the new person's draft, the person chosen to link and the
// family a child goes into; each choice is reset when another person is shown.
import { useEffect, useMemo, useState } from "react";
import {
  addNewChild,
  addNewParent,
  addNewPartner,
  addNewSibling,
  linkChild,
  linkParent,
  linkPartner,
  linkSibling,
} from "../../familyTree/editOperations";
import type { FamilyTree, Sex, TreePerson } from "../../familyTree/records";
import { familiesAsPartner } from "../../familyTree/relations";
import type { ApplyStep } from "../../familyTree/treeStore";
import { relativeCandidates, type RelativeKind } from "./relativeCandidates";

const EMPTY_RELATIVE = { given: "", surname: "", sex: "U" as Sex, birthDate: "" };

export function useAddRelative(
  tree: FamilyTree,
  person: TreePerson,
  apply: ApplyStep,
  onSelect: (personId: string) => void,
) {
  const [kind, setKind] = useState<RelativeKind | null>(null);
  const [draft, setDraft] = useState(EMPTY_RELATIVE);
  const [linkId, setLinkId] = useState("");
  const [familyId, setFamilyId] = useState("");
  useEffect(() => {
    setKind(null);
    setLinkId("");
    setFamilyId("");
  }, [person.id]);

  const ownFamilies = familiesAsPartner(tree, person.id);
  const choose = (next: RelativeKind) => {
    setKind((now) => (now === next ? null : next));
    setLinkId("");
    setFamilyId("");
  };

  const addNew = () => {
    if (!kind) return;
    const input = { given: draft.given, surname: draft.surname, birthDate: draft.birthDate, sex: draft.sex };
    const outcome =
      kind === "father"
        ? apply((t) => addNewParent(t, person.id, "M", input))
        : kind === "mother"
          ? apply((t) => addNewParent(t, person.id, "F", input))
          : kind === "partner"
            ? apply((t) => addNewPartner(t, person.id, input))
            : kind === "child"
              ? apply((t) => addNewChild(t, person.id, input, familyId || null))
              : apply((t) => addNewSibling(t, person.id, input));
    if (!outcome.ok) return;
    setDraft(EMPTY_RELATIVE);
    setKind(null);
    setFamilyId("");
    onSelect(outcome.value.person.id);
  };

  const linkChosen = () => {
    if (!kind || !linkId) return;
    const outcome =
      kind === "father" || kind === "mother"
        ? apply((t) => linkParent(t, person.id, linkId))
        : kind === "partner"
          ? apply((t) => linkPartner(t, person.id, linkId))
          : kind === "child"
            ? apply((t) => linkChild(t, person.id, linkId, familyId || null))
            : apply((t) => linkSibling(t, person.id, linkId));
    if (!outcome.ok) return;
    setKind(null);
    setLinkId("");
    setFamilyId("");
  };

  // Worked out once per tree, person and kind: every person of the tree is checked for a loop of descent.
  const candidates = useMemo(() => (kind ? relativeCandidates(tree, person.id, kind) : []), [tree, person.id, kind]);
  const sexFixed = kind === "father" || kind === "mother";

  return {
    kind,
    draft,
    setDraft,
    linkId,
    setLinkId,
    familyId,
    setFamilyId,
    ownFamilies,
    choose,
    addNew,
    linkChosen,
    candidates,
    sexFixed,
  };
}
