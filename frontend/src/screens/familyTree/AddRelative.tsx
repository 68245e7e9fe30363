// The person panel's box that adds a new relative or links someone already in
// the tree; its state is useAddRelative's.
import { displayName } from "../../familyTree/names";
import { SEX_LABELS, type FamilyTree, type Sex, type TreePerson } from "../../familyTree/records";
import { familiesAsPartner, personById } from "../../familyTree/relations";
import type { ApplyStep } from "../../familyTree/treeStore";
import { cn } from "../../text/cn";
import { SEX_ORDER } from "./AddPersonDialog";
import { BOX, BUTTON, Field, example, INPUT } from "./fields";
import { Button } from "../../ui/Button";
import { PersonPicker } from "./PersonPicker";
import { RELATIVE_KINDS } from "./relativeCandidates";
import { useAddRelative } from "./useAddRelative";

/** How a family is named in the "In which family?" menu. */
function familyChoiceLabel(tree: FamilyTree, personId: string, familyId: string): string {
  const family = familiesAsPartner(tree, personId).find((f) => f.id === familyId)!;
  const other = family.partners.map((id) => (id === personId ? null : personById(tree, id))).find((p) => p);
  const name = other ? `With ${displayName(other)}` : "No partner recorded";
  return family.marriage.date ? `${name} (${family.marriage.date})` : name;
}

export function AddRelative({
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
  const {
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
  } = useAddRelative(tree, person, apply, onSelect);
  return (
    <section aria-label="Add a relative" className={cn(BOX, "flex flex-col gap-2")}>
      <h3 className="text-xs font-semibold">Add a relative</h3>
      <div className="flex flex-wrap gap-1">
        {RELATIVE_KINDS.map((k) => (
          <button
            key={k.id}
            type="button"
            aria-pressed={kind === k.id}
            onClick={() => choose(k.id)}
            className={cn(
              "rounded-full border px-2.5 py-0.5 text-xs transition",
              kind === k.id
                ? "border-electric-blue bg-electric-blue/15 text-electric-blue"
                : "border-white/10 hover:border-white/30",
            )}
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
              <input
                value={draft.given}
                onChange={(event) => setDraft({ ...draft, given: event.target.value })}
                className={INPUT}
              />
            </Field>
            <Field label="Surname">
              <input
                value={draft.surname}
                onChange={(event) => setDraft({ ...draft, surname: event.target.value })}
                className={INPUT}
              />
            </Field>
            {!sexFixed && (
              <Field label="Sex">
                <select
                  value={draft.sex}
                  onChange={(event) => setDraft({ ...draft, sex: event.target.value as Sex })}
                  className={INPUT}
                >
                  {SEX_ORDER.map((sex) => (
                    <option key={sex} value={sex}>
                      {SEX_LABELS[sex]}
                    </option>
                  ))}
                </select>
              </Field>
            )}
            <Field label="Birth date" className={sexFixed ? "col-span-2" : undefined}>
              <input
                value={draft.birthDate}
                placeholder={example(sexFixed ? "about 1870" : "1902")}
                onChange={(event) => setDraft({ ...draft, birthDate: event.target.value })}
                className={INPUT}
              />
            </Field>
          </div>
          <Button look="primary" className="inline-flex items-center gap-1.5 font-medium" onClick={addNew}>
            {`Add new ${kind}`}
          </Button>
          <p className="pt-1 text-xs text-muted-foreground">…or link someone already in the tree</p>
          <div className="flex items-start gap-2">
            <PersonPicker label="Person to link" people={candidates} chosenId={linkId} onChoose={setLinkId} />
            <button type="button" className={cn(BUTTON, "shrink-0")} disabled={!linkId} onClick={linkChosen}>
              {`Link as ${kind}`}
            </button>
          </div>
        </>
      )}
    </section>
  );
}
