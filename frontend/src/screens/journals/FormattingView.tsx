// The "formatting" view: typography, page settings and options.
import { cn } from "../../text/cn";
import { ALIGNMENTS, BOOK_OPTIONS, FONT_FAMILIES, FONT_SIZES, PAGE_SIZES, type BookSettings } from "./bookSettings";
import { CheckField, FIELD, Field, MarginField } from "./formFields";

export function FormattingView({
  settings,
  onChange,
}: {
  settings: BookSettings;
  onChange(next: Partial<BookSettings>): void;
}) {
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-6">
      <h2 className="text-xl font-bold">Book Formatting</h2>
      <section className="flex flex-col gap-4">
        <h3 className="font-semibold">Typography</h3>
        <Field label="Font Family">
          <select
            value={settings.fontFamily}
            onChange={(e) => onChange({ fontFamily: e.target.value })}
            className={FIELD}
          >
            {FONT_FAMILIES.map((font) => (
              <option key={font.value} value={font.value}>
                {font.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Font Size">
          <select
            value={settings.fontSize}
            onChange={(e) => onChange({ fontSize: Number(e.target.value) })}
            className={FIELD}
          >
            {FONT_SIZES.map((size) => (
              <option key={size} value={size}>
                {size}pt
              </option>
            ))}
          </select>
        </Field>
        <Field label={`Line Height: ${settings.lineHeight}`}>
          <input
            type="range"
            min={1.2}
            max={2}
            step={0.1}
            value={settings.lineHeight}
            onChange={(e) => onChange({ lineHeight: Math.round(Number(e.target.value) * 10) / 10 })}
            className="accent-electric-blue"
          />
        </Field>
        <div className="flex flex-col gap-1.5 text-sm">
          <span className="font-medium">Text Alignment</span>
          <div role="group" aria-label="Text Alignment" className="flex gap-2">
            {ALIGNMENTS.map((alignment) => (
              <button
                key={alignment}
                type="button"
                aria-pressed={settings.alignment === alignment}
                onClick={() => onChange({ alignment })}
                className={cn(
                  "rounded-md border px-3 py-1 capitalize transition",
                  settings.alignment === alignment
                    ? "border-electric-blue bg-electric-blue/20"
                    : "border-white/10 hover:border-white/30",
                )}
              >
                {alignment}
              </button>
            ))}
          </div>
        </div>
      </section>
      <section className="flex flex-col gap-4">
        <h3 className="font-semibold">Page Settings</h3>
        <Field label="Page Size">
          <select value={settings.pageSize} onChange={(e) => onChange({ pageSize: e.target.value })} className={FIELD}>
            {PAGE_SIZES.map((size) => (
              <option key={size.value} value={size.value}>
                {size.label}
              </option>
            ))}
          </select>
        </Field>
        <div className="grid grid-cols-2 gap-4">
          <MarginField
            label="Top Margin"
            value={settings.margins.top}
            onChange={(top) => onChange({ margins: { ...settings.margins, top } })}
          />
          <MarginField
            label="Bottom Margin"
            value={settings.margins.bottom}
            onChange={(bottom) => onChange({ margins: { ...settings.margins, bottom } })}
          />
        </div>
      </section>
      <section className="flex flex-col gap-2">
        <h3 className="font-semibold">Options</h3>
        {BOOK_OPTIONS.map((option) => (
          <CheckField
            key={option.key}
            label={option.label}
            checked={settings[option.key]}
            onChange={(on) => onChange({ [option.key]: on })}
          />
        ))}
      </section>
    </div>
  );
}
