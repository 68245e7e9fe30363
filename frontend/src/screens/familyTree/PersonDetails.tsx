// The person panel's Details tab: names, sex, birth and death, occupation and
// tags. Leaving a text field saves the whole form as one change; the sex menu
// and the living box apply their one field at once.
import { deletePerson, updatePerson } from "../../familyTree/editOperations";
import { displayName, fullLabel } from "../../familyTree/names";
import { SEX_LABELS, type Sex, type TreePerson } from "../../familyTree/records";
import { cn } from "../../text/cn";
import { SEX_ORDER } from "./AddPersonDialog";
import type { DetailsForm } from "./detailsForm";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BOX, BUTTON, Field, example, INPUT } from "./fields";

type TextKey = Exclude<keyof DetailsForm, "sex" | "living" | "notes">;

export interface PersonDetailsProps {
  person: TreePerson;
  form: DetailsForm;
  setForm(form: DetailsForm): void;
  save(): void;
  apply: ApplyStep;
  onDeleted(): void;
}

export function PersonDetails({ person, form, setForm, save, apply, onDeleted }: PersonDetailsProps) {
  const text = (key: TextKey, label: string, placeholder?: string, hint?: string, className?: string) => (
    <Field label={label} hint={hint} className={className}>
      <input
        value={form[key]}
        placeholder={placeholder && example(placeholder)}
        onChange={(event) => setForm({ ...form, [key]: event.target.value })}
        onBlur={() => save()}
        className={INPUT}
      />
    </Field>
  );
  return (
    <div className="flex flex-col gap-3">
      <div className="grid grid-cols-2 gap-2">
        {text("given", "First names", "Mary")}
        {text("middle", "Middle")}
        {text("surname", "Surname", "Smith")}
        {text("maiden", "Birth surname", undefined, "Maiden name, if different")}
        {text("nickname", "Nickname")}
        {text("suffix", "Suffix", "Jr, III")}
        <Field label="Sex" className="col-span-2">
          <select
            value={form.sex}
            onChange={(event) => {
              const sex = event.target.value as Sex;
              setForm({ ...form, sex });
              apply((t) => updatePerson(t, person.id, { sex }));
            }}
            className={INPUT}
          >
            {SEX_ORDER.map((sex) => (
              <option key={sex} value={sex}>
                {SEX_LABELS[sex]}
              </option>
            ))}
          </select>
        </Field>
      </div>
      <section aria-label="Birth" className={cn(BOX, "grid grid-cols-2 gap-2")}>
        <h3 className="col-span-2 text-xs font-semibold">Birth</h3>
        {text("birthDate", "Date", "12 Mar 1899")}
        {text("birthPlace", "Place", "Bristol, England")}
      </section>
      <section aria-label="Death" className={cn(BOX, "grid grid-cols-2 gap-2")}>
        <div className="col-span-2 flex items-center justify-between">
          <h3 className="text-xs font-semibold">Death</h3>
          <label className="flex items-center gap-1.5 text-xs">
            <input
              type="checkbox"
              checked={form.living}
              onChange={(event) => {
                const living = event.target.checked;
                setForm({ ...form, living });
                apply((t) => updatePerson(t, person.id, { living }));
              }}
              className="h-4 w-4 accent-electric-blue"
            />
            Living
          </label>
        </div>
        {text("deathDate", "Date", "about 1970")}
        {text("deathPlace", "Place")}
        <p className="col-span-2 text-xs text-muted-foreground">
          Living people are marked so a printed or shared chart does not give away details of someone alive today.
        </p>
      </section>
      <div className="grid grid-cols-2 gap-2">
        {text("occupation", "Occupation", "Farmer")}
        {text("tags", "Tags", "paternal, Ireland", "Comma separated")}
      </div>
      <button
        type="button"
        className={cn(BUTTON, "w-full justify-center text-destructive hover:border-destructive/50")}
        onClick={() => {
          if (!window.confirm(`Delete ${fullLabel(person)}? Their links to everyone else are removed too.`)) return;
          if (apply((t) => deletePerson(t, person.id)).ok) onDeleted();
        }}
      >
        {`Delete ${displayName(person)}`}
      </button>
    </div>
  );
}
