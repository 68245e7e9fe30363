// The person panel's Relations tab: parents, partners, children and siblings,
// and the box that adds a new relative or links someone already in the tree.
import { useEffect, useState } from "react";
import {
  addNewChild,
  addNewParent,
  addNewPartner,
  addNewSibling,
  linkChild,
  linkParent,
  linkPartner,
  linkSibling,
  unlinkChild,
  unlinkPartner,
} from "../../familyTree/editOperations";
import { displayName, fullLabel, lifeSpan } from "../../familyTree/names";
import { PEDIGREE_LABELS, SEX_LABELS, type FamilyTree, type Sex, type TreePerson } from "../../familyTree/records";
import { childrenOf, familiesAsPartner, parentsOf, partnersOf, personById, siblingsOf, type Relative } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import { SEX_ORDER } from "./AddPersonDialog";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BOX, BUTTON, Field, INPUT, LINK, PRIMARY } from "./fields";
import { RELATIVE_KINDS, relativeCandidates, type RelativeKind } from "./relativeCandidates";

const EMPTY_RELATIVE = { given: "", surname: "", sex: "U" as Sex, birthDate: "" };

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
                <button type="button" className={cn(LINK, "min-w-0 flex-1 truncate")} onClick={() => onSelect(person.id)}>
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

/** How a family is named in the "In which family?" menu. */
function familyChoiceLabel(tree: FamilyTree, personId: string, familyId: string): string {
  const family = familiesAsPartner(tree, personId).find((f) => f.id === familyId)!;
  const other = family.partners.map((id) => (id === personId ? null : personById(tree, id))).find((p) => p);
  const name = other ? `With ${displayName(other)}` : "No partner recorded";
  return family.marriage.date ? `${name} (${family.marriage.date})` : name;
}

export function PersonRelations({ tree, person, apply, onSelect }: { tree: FamilyTree; person: TreePerson; apply: ApplyStep; onSelect(personId: string): void }) {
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

  const candidates = kind ? relativeCandidates(tree, person.id, kind) : [];
  const sexFixed = kind === "father" || kind === "mother";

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
      <RelativeList title="Siblings" empty="No siblings recorded." tree={tree} relatives={siblingsOf(tree, person.id)} onSelect={onSelect} />
      <section aria-label="Add a relative" className={cn(BOX, "flex flex-col gap-2")}>
        <h3 className="text-xs font-semibold">Add a relative</h3>
        <div className="flex flex-wrap gap-1">
          {RELATIVE_KINDS.map((k) => (
            <button
              key={k.id}
              type="button"
              aria-pressed={kind === k.id}
              onClick={() => choose(k.id)}
              className={cn("rounded-full border px-2.5 py-0.5 text-xs transition", kind === k.id ? "border-electric-blue bg-electric-blue/15 text-electric-blue" : "border-white/10 hover:border-white/30")}
            >
              {`+ ${k.label}`}
            </button>
          ))}
        </div>
        {kind && (
          <>
            {kind === "child" && ownFamilies.length > 1 && (
              <Field label="In which family?">
                <select value={familyId} onChange={(event) => setFamilyId(event.target.value)} className={INPUT}>
                  <option value="">First family</option>
                  {ownFamilies.map((family) => (
                    <option key={family.id} value={family.id}>
                      {familyChoiceLabel(tree, person.id, family.id)}
                    </option>
                  ))}
                </select>
              </Field>
            )}
            <div className="grid grid-cols-2 gap-2">
              <Field label="First name">
                <input value={draft.given} onChange={(event) => setDraft({ ...draft, given: event.target.value })} className={INPUT} />
              </Field>
              <Field label="Surname">
                <input value={draft.surname} onChange={(event) => setDraft({ ...draft, surname: event.target.value })} className={INPUT} />
              </Field>
              {!sexFixed && (
                <Field label="Sex">
                  <select value={draft.sex} onChange={(event) => setDraft({ ...draft, sex: event.target.value as Sex })} className={INPUT}>
                    {SEX_ORDER.map((sex) => (
                      <option key={sex} value={sex}>
                        {SEX_LABELS[sex]}
                      </option>
                    ))}
                  </select>
                </Field>
              )}
              <Field label="Birth date" className={sexFixed ? "col-span-2" : undefined}>
                <input value={draft.birthDate} placeholder={sexFixed ? "about 1870" : "1902"} onChange={(event) => setDraft({ ...draft, birthDate: event.target.value })} className={INPUT} />
              </Field>
            </div>
            <button type="button" className={PRIMARY} onClick={addNew}>
              {`Add new ${kind}`}
            </button>
            <p className="pt-1 text-xs text-muted-foreground">…or link someone already in the tree</p>
            <div className="flex gap-2">
              <select aria-label="Person to link" value={linkId} onChange={(event) => setLinkId(event.target.value)} className={INPUT}>
                <option value="">Choose a person…</option>
                {candidates.map((candidate) => {
                  const span = lifeSpan(candidate);
                  return (
                    <option key={candidate.id} value={candidate.id}>
                      {span ? `${fullLabel(candidate)} (${span})` : fullLabel(candidate)}
                    </option>
                  );
                })}
              </select>
              <button type="button" className={cn(BUTTON, "shrink-0")} disabled={!linkId} onClick={linkChosen}>
                {`Link as ${kind}`}
              </button>
            </div>
          </>
        )}
      </section>
    </div>
  );
}
