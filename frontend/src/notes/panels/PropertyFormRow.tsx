// The form of one property under the note's properties: its name (fixed
// when it exists), its kind and its value, with Save and Cancel; Enter saves
// and Escape cancels from any field.
import type { KeyboardEvent, RefObject } from "react";
import { propertyKinds, withKind, type PropertyForm, type PropertyKind } from "./properties";

const INPUT_TYPES: Record<Exclude<PropertyKind, "boolean">, string> = {
  text: "text",
  number: "number",
  date: "date",
  url: "text",
};

interface PropertyFormRowProps {
  form: PropertyForm;
  setForm(form: PropertyForm | null): void;
  saving: boolean;
  save(): void;
  onFieldKey(event: KeyboardEvent<HTMLInputElement>): void;
  nameField: RefObject<HTMLInputElement>;
  valueField: RefObject<HTMLInputElement>;
}

export function PropertyFormRow({
  form,
  setForm,
  saving,
  save,
  onFieldKey,
  nameField,
  valueField,
}: PropertyFormRowProps) {
  return (
    <div className="flex flex-wrap items-center gap-2 rounded-lg border border-white/10 bg-white/[0.03] p-2 text-sm">
      <input
        ref={nameField}
        value={form.existing ?? form.name}
        disabled={form.existing !== null}
        placeholder="Name"
        aria-label="Property name"
        onChange={(event) => setForm({ ...form, name: event.target.value })}
        onKeyDown={onFieldKey}
        className="w-36 rounded-md border border-white/10 bg-black/30 px-2 py-1 outline-none disabled:opacity-60"
      />
      <select
        value={form.kind}
        aria-label="Property kind"
        onChange={(event) => setForm(withKind(form, event.target.value as PropertyKind))}
        className="rounded-md border border-white/10 bg-black/30 px-2 py-1"
      >
        {propertyKinds.map((entry) => (
          <option key={entry.kind} value={entry.kind}>
            {entry.label}
          </option>
        ))}
      </select>
      {form.kind === "boolean" ? (
        <label className="flex items-center gap-1">
          <input
            ref={valueField}
            type="checkbox"
            checked={form.value === "true"}
            onChange={(event) => setForm({ ...form, value: event.target.checked ? "true" : "false" })}
            onKeyDown={onFieldKey}
          />
          yes
        </label>
      ) : (
        <input
          ref={valueField}
          type={INPUT_TYPES[form.kind]}
          value={form.value}
          placeholder="Value"
          aria-label="Property value"
          onChange={(event) => setForm({ ...form, value: event.target.value })}
          onKeyDown={onFieldKey}
          className="min-w-0 flex-1 rounded-md border border-white/10 bg-black/30 px-2 py-1 outline-none"
        />
      )}
      <button
        type="button"
        disabled={saving}
        onClick={save}
        className="rounded-md bg-electric-blue/20 px-2.5 py-1 text-electric-blue hover:bg-electric-blue/30 disabled:opacity-60"
      >
        {saving ? "Saving…" : "Save"}
      </button>
      <button
        type="button"
        onClick={() => setForm(null)}
        className="rounded-md px-2.5 py-1 text-muted-foreground hover:bg-white/10"
      >
        Cancel
      </button>
    </div>
  );
}
