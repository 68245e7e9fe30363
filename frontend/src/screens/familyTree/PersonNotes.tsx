// The person panel's Notes tab: free text, saved with the details form when it loses focus.
import type { DetailsForm } from "./detailsForm";
import { Field, INPUT } from "./fields";

export function PersonNotes({
  name,
  form,
  setForm,
  save,
}: {
  name: string;
  form: DetailsForm;
  setForm(form: DetailsForm): void;
  save(): void;
}) {
  return (
    <Field label={`Notes about ${name}`} hint="Saved when you click away.">
      <textarea
        rows={14}
        value={form.notes}
        placeholder="What you know, what you still need to check, where the next record might be…"
        onChange={(event) => setForm({ ...form, notes: event.target.value })}
        onBlur={() => save()}
        className={INPUT}
      />
    </Field>
  );
}
