// The reading settings: theme, typeface, sizes and focus mode.
import { readerFonts, type ReaderTheme, readerThemes } from "./readerLooks";
import { readerFontIds, type ReaderSettings, readerThemeIds, SETTING_RANGES } from "./readerSettings";

interface SettingsPanelProps {
  settings: ReaderSettings;
  theme: ReaderTheme;
  onChange(settings: ReaderSettings): void;
}

const SLIDERS = [
  { key: "fontSize", label: "Text size", unit: "px", digits: 0 },
  { key: "lineHeight", label: "Line spacing", unit: "", digits: 2 },
  { key: "measure", label: "Column width", unit: "px", digits: 0 },
] as const;

export function SettingsPanel({ settings, theme, onChange }: SettingsPanelProps) {
  const heading = "mb-2 text-xs font-semibold uppercase tracking-wide";
  return (
    <div className="flex flex-col gap-6 text-sm">
      <section>
        <h3 className={heading} style={{ color: theme.muted }}>
          Theme
        </h3>
        <div className="grid grid-cols-4 gap-2">
          {readerThemeIds.map((id) => {
            const look = readerThemes[id];
            return (
              <button
                key={id}
                type="button"
                aria-pressed={settings.theme === id}
                onClick={() => onChange({ ...settings, theme: id })}
                className="flex flex-col items-center gap-1 rounded-md border-2 p-2"
                style={{
                  background: look.page,
                  color: look.text,
                  borderColor: settings.theme === id ? theme.accent : look.border,
                }}
              >
                <span className="font-serif text-lg">Aa</span>
                <span className="text-xs">{look.label}</span>
              </button>
            );
          })}
        </div>
      </section>
      <section>
        <h3 className={heading} style={{ color: theme.muted }}>
          Typeface
        </h3>
        <div className="grid grid-cols-4 gap-2">
          {readerFontIds.map((id) => (
            <button
              key={id}
              type="button"
              aria-pressed={settings.font === id}
              onClick={() => onChange({ ...settings, font: id })}
              className="rounded-md border px-2 py-2"
              style={{
                fontFamily: readerFonts[id].family,
                borderColor: settings.font === id ? theme.accent : theme.border,
                color: settings.font === id ? theme.accent : theme.text,
              }}
            >
              {readerFonts[id].label}
            </button>
          ))}
        </div>
      </section>
      {SLIDERS.map(({ key, label, unit, digits }) => (
        <label key={key} className="flex flex-col gap-2">
          <span className="flex justify-between font-semibold">
            {label}
            <span style={{ color: theme.muted }}>
              {settings[key].toFixed(digits)}
              {unit}
            </span>
          </span>
          <input
            type="range"
            aria-label={label}
            min={SETTING_RANGES[key].min}
            max={SETTING_RANGES[key].max}
            step={SETTING_RANGES[key].step}
            value={settings[key]}
            onChange={(event) => onChange({ ...settings, [key]: Number(event.target.value) })}
            style={{ accentColor: theme.accent }}
          />
        </label>
      ))}
      <label className="flex items-start justify-between gap-4">
        <span>
          <span className="block font-semibold">Focus mode</span>
          <span className="block text-xs" style={{ color: theme.muted }}>
            Hides the toolbar until you move the mouse.
          </span>
        </span>
        <input
          type="checkbox"
          role="switch"
          aria-label="Focus mode"
          checked={settings.focus}
          onChange={(event) => onChange({ ...settings, focus: event.target.checked })}
          className="mt-1 h-5 w-5"
          style={{ accentColor: theme.accent }}
        />
      </label>
    </div>
  );
}
