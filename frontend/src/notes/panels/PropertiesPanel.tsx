// The note's properties: a flat map of names to text, number or yes/no
// values, stored whole through the note page. The panel's own checks come
// first; the back-end's refusals are shown as they come.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { flushSync } from "react-dom";
import { Check, Pencil, Plus, X } from "lucide-react";
import { errorText } from "../../backend/errorText";
import type { JsonObject, JsonValue } from "../../backend/records";
import {
  applyPropertyForm,
  formFor,
  newPropertyForm,
  propertyDateText,
  propertyKind,
  withoutProperty,
  type PropertyForm,
} from "./properties";
import { IconButton } from "../../ui/IconButton";
import { focusWhenLost } from "../../ui/focusReturn";
import { PropertyFormRow } from "./PropertyFormRow";

export function PropertyValueView({ value }: { value: JsonValue }) {
  const kind = propertyKind(value);
  if (kind === "boolean") {
    return value === true ? (
      <span className="inline-flex items-center text-emerald">
        <Check className="h-3.5 w-3.5" aria-hidden /> yes
      </span>
    ) : (
      <span className="text-muted-foreground">no</span>
    );
  }
  if (kind === "url" && typeof value === "string") {
    return (
      <a
        href={value}
        target="_blank"
        rel="noopener noreferrer"
        referrerPolicy="no-referrer"
        onClick={(event) => event.stopPropagation()}
        className="text-electric-blue underline underline-offset-2"
      >
        {value}
      </a>
    );
  }
  if (kind === "date" && typeof value === "string") return <span>{propertyDateText(value)}</span>;
  return <span>{typeof value === "string" ? value : JSON.stringify(value)}</span>;
}

export function PropertiesPanel(props: { properties: JsonObject; onChange(properties: JsonObject): Promise<void> }) {
  const { properties, onChange } = props;
  const [form, setForm] = useState<PropertyForm | null>(null);
  const [error, setError] = useState("");
  const [saving, setSaving] = useState(false);
  const nameField = useRef<HTMLInputElement>(null);
  const valueField = useRef<HTMLInputElement>(null);
  const formOpen = form !== null;
  const existing = form?.existing ?? null;

  useEffect(() => {
    if (!formOpen) return;
    (existing === null ? nameField.current : valueField.current)?.focus();
  }, [formOpen, existing]);

  const open = (next: PropertyForm) => {
    setError("");
    setForm(next);
  };
  // The editor goes, and the focus with it: back to what opened it, the chip's edit button or
  // "Property", unless the person put the focus elsewhere.
  const panel = useRef<HTMLDivElement>(null);
  const close = () => {
    const opener = form?.existing ?? null;
    // At once, also after a save's answer: the check below looks at the page without the editor.
    flushSync(() => setForm(null));
    focusWhenLost(() =>
      opener === null
        ? panel.current?.querySelector<HTMLElement>("[data-new-property]")
        : [...(panel.current?.querySelectorAll<HTMLElement>("button[aria-label]") ?? [])].find(
            (button) => button.getAttribute("aria-label") === `Edit ${opener}`,
          ),
    );
  };

  const save = async () => {
    if (!form) return;
    const result = applyPropertyForm(properties, form);
    if ("error" in result) {
      setError(result.error);
      return;
    }
    setSaving(true);
    try {
      await onChange(result.properties);
      close();
      setError("");
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const remove = async (name: string) => {
    try {
      await onChange(withoutProperty(properties, name));
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const onFieldKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void save();
    } else if (event.key === "Escape") {
      close();
    }
  };

  const entries = Object.entries(properties);
  return (
    <div ref={panel} className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center gap-2 text-sm">
        {entries.map(([name, value]) => (
          <span
            key={name}
            className="group/chip flex items-center gap-1.5 rounded-md border border-white/10 bg-white/[0.04] px-2 py-0.5 text-xs"
          >
            <span className="font-semibold uppercase tracking-wide text-muted-foreground [font-variant:small-caps]">
              {name}
            </span>
            <PropertyValueView value={value} />
            <IconButton
              label={`Edit ${name}`}
              onClick={() => open(formFor(name, value))}
              className="rounded p-0.5 text-muted-foreground hover:text-foreground"
            >
              <Pencil className="h-3 w-3" aria-hidden />
            </IconButton>
            <IconButton
              label={`Remove ${name}`}
              onClick={() => void remove(name)}
              className="rounded p-0.5 text-muted-foreground hover:text-destructive"
            >
              <X className="h-3 w-3" aria-hidden />
            </IconButton>
          </span>
        ))}
        {form === null ? (
          <button
            type="button"
            data-new-property=""
            onClick={() => open(newPropertyForm())}
            className="flex items-center gap-1 rounded-md px-1.5 py-0.5 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
          >
            <Plus className="h-3 w-3" aria-hidden />
            Property
          </button>
        ) : null}
      </div>
      {form ? (
        <PropertyFormRow
          form={form}
          setForm={(next) => (next === null ? close() : setForm(next))}
          saving={saving}
          save={() => void save()}
          onFieldKey={onFieldKey}
          nameField={nameField}
          valueField={valueField}
        />
      ) : null}
      {error ? (
        <p role="alert" className="text-xs text-destructive">
          {error}
        </p>
      ) : null}
    </div>
  );
}
