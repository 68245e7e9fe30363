// "Advanced Settings": page size, the four margins and two options, the same
// settings the formatting view edits.
import { X } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import { ModalDialog } from "../../ui/ModalDialog";
import { PAGE_SIZES, type BookSettings } from "./bookSettings";
import { CheckField, FIELD, Field, MarginField } from "./formFields";
import { Button } from "../../ui/Button";

export function SettingsDialog(props: {
  settings: BookSettings;
  onChange(next: Partial<BookSettings>): void;
  onClose(): void;
}) {
  const { settings, onChange } = props;
  const margin = (key: keyof BookSettings["margins"], label: string) => (
    <MarginField
      label={label}
      value={settings.margins[key]}
      onChange={(value) => onChange({ margins: { ...settings.margins, [key]: value } })}
    />
  );
  return (
    <ModalDialog
      label="Advanced Settings"
      onClose={props.onClose}
      layerClassName="fixed inset-0 z-40 flex items-center justify-center bg-black/60 p-4"
      className="flex w-full max-w-md flex-col gap-4 rounded-xl border border-white/10 bg-card p-6 shadow-xl"
    >
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold">Advanced Settings</h2>
        <IconButton label="Close" look="plain" onClick={props.onClose}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <Field label="Page Size">
        <select value={settings.pageSize} onChange={(e) => onChange({ pageSize: e.target.value })} className={FIELD}>
          {PAGE_SIZES.map((size) => (
            <option key={size.value} value={size.value}>
              {size.short}
            </option>
          ))}
        </select>
      </Field>
      <div className="grid grid-cols-2 gap-4">
        {margin("top", "Top Margin (in)")}
        {margin("bottom", "Bottom Margin (in)")}
        {margin("inside", "Inside Margin (in)")}
        {margin("outside", "Outside Margin (in)")}
      </div>
      <CheckField
        label="Drop caps on chapter openings"
        checked={settings.dropCaps}
        onChange={(dropCaps) => onChange({ dropCaps })}
      />
      <CheckField
        label="First chapter on right-hand page"
        checked={settings.firstChapter}
        onChange={(firstChapter) => onChange({ firstChapter })}
      />
      <Button look="primary" size="large" onClick={props.onClose} className="self-end">
        Done
      </Button>
    </ModalDialog>
  );
}
