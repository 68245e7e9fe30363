// Adding a person who is related to nobody yet, in the shared modal dialog:
// it holds the keyboard while open, closes on Escape and gives the focus back.
import { X } from "lucide-react";
import { useState } from "react";
import type { PersonInput, Sex } from "../../familyTree/records";
import { IconButton } from "../../ui/IconButton";
import { ModalDialog } from "../../ui/ModalDialog";
import { BUTTON, Field, SexField, TextField } from "./fields";
import { Button } from "../../ui/Button";

export interface AddPersonDialogProps {
  onCancel(): void;
  onAdd(input: PersonInput): void;
}

export function AddPersonDialog({ onCancel, onAdd }: AddPersonDialogProps) {
  const [form, setForm] = useState({
    given: "",
    middle: "",
    surname: "",
    maiden: "",
    sex: "U" as Sex,
    birthDate: "",
    birthPlace: "",
    living: true,
  });
  const blank = form.given.trim() === "" && form.surname.trim() === "";
  const text = (
    key: "given" | "middle" | "surname" | "maiden" | "birthDate" | "birthPlace",
    label: string,
    placeholder?: string,
    hint?: string,
  ) => (
    <TextField
      label={label}
      hint={hint}
      placeholder={placeholder}
      value={form[key]}
      autoFocus={key === "given"}
      onChange={(value) => setForm({ ...form, [key]: value })}
    />
  );
  return (
    <ModalDialog
      label="Add a person"
      onClose={onCancel}
      layerClassName="fixed inset-0 z-50 flex items-start justify-center bg-black/60 p-4 pt-[10vh]"
      className="w-full max-w-lg"
    >
      <form
        className="flex flex-col gap-3 rounded-xl border border-white/10 bg-card p-5 shadow-xl"
        onSubmit={(event) => {
          event.preventDefault();
          if (!blank) onAdd(form);
        }}
      >
        <div className="flex items-center justify-between">
          <h2 className="text-lg font-semibold">Add a person</h2>
          <IconButton label="Cancel" look="plain" onClick={onCancel}>
            <X className="h-4 w-4" aria-hidden />
          </IconButton>
        </div>
        <div className="grid grid-cols-2 gap-3">
          {text("given", "First names", "Mary Ann")}
          {text("surname", "Surname", "Smith")}
          {text("middle", "Middle names")}
          {text("maiden", "Birth surname", undefined, "Maiden name, if different")}
          <SexField value={form.sex} onChange={(sex) => setForm({ ...form, sex })} />
          <Field label="Living">
            <span className="flex items-center gap-2 py-1.5 text-sm text-foreground">
              <input
                type="checkbox"
                checked={form.living}
                onChange={(event) => setForm({ ...form, living: event.target.checked })}
                className="h-4 w-4 accent-electric-blue"
              />
              Assume this person is alive
            </span>
          </Field>
          {text("birthDate", "Birth date", "about 1872")}
          {text("birthPlace", "Birth place", "Bristol, England")}
        </div>
        <p className="text-xs text-muted-foreground">
          Dates are text on purpose: “about 1872” and “between 1900 and 1905” are what records actually say, and the
          chart reads the year out of them without pretending to a day.
        </p>
        <div className="flex justify-end gap-2">
          <button type="button" className={BUTTON} onClick={onCancel}>
            Cancel
          </button>
          <Button
            look="primary"
            type="submit"
            className="inline-flex items-center gap-1.5 font-medium"
            disabled={blank}
          >
            Add person
          </Button>
        </div>
      </form>
    </ModalDialog>
  );
}
