// The "overview" view: the book's title and details.
import { GENRES, type BookSettings } from "./bookSettings";
import { FIELD, Field } from "./formFields";

type TextKey = "title" | "author" | "subtitle" | "genre" | "description" | "dedication" | "epigraph";

export function BookDetailsForm({
  settings,
  onChange,
}: {
  settings: BookSettings;
  onChange(key: TextKey, value: string): void;
}) {
  const text = (key: TextKey, label: string, placeholder: string) => (
    <Field label={label}>
      <input
        value={settings[key]}
        placeholder={placeholder}
        onChange={(e) => onChange(key, e.target.value)}
        className={FIELD}
      />
    </Field>
  );
  const area = (key: TextKey, label: string, rows: number, placeholder: string) => (
    <Field label={label}>
      <textarea
        rows={rows}
        value={settings[key]}
        placeholder={placeholder}
        onChange={(e) => onChange(key, e.target.value)}
        className={FIELD}
      />
    </Field>
  );
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-4">
      {text("title", "Book Title *", "Enter your book title...")}
      {text("author", "Author Name", "Your name...")}
      {text("subtitle", "Subtitle", "Optional subtitle...")}
      <Field label="Genre">
        <select value={settings.genre} onChange={(e) => onChange("genre", e.target.value)} className={FIELD}>
          <option value="">Select a genre...</option>
          {GENRES.map((genre) => (
            <option key={genre} value={genre}>
              {genre}
            </option>
          ))}
        </select>
      </Field>
      {area("description", "Description / Synopsis", 4, "Write a compelling description of your book...")}
      {area("dedication", "Dedication", 2, "Who is this book dedicated to?")}
      {area("epigraph", "Epigraph (Quote)", 2, "An inspiring quote that relates to your story...")}
    </div>
  );
}
