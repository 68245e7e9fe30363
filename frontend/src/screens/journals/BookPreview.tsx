// The "preview" view: one white page with the book's title block and the
// selected page, in the chosen font, size, line height and alignment.
import { paragraphsOf } from "./bookPages";
import type { BookSettings } from "./bookSettings";
import type { Page } from "./journalEntries";

export function BookPreview({ settings, page }: { settings: BookSettings; page: Page | undefined }) {
  return (
    <div className="flex justify-center">
      <article
        aria-label="Preview"
        style={{
          fontFamily: settings.fontFamily,
          fontSize: `${settings.fontSize}pt`,
          lineHeight: settings.lineHeight,
          textAlign: settings.alignment,
        }}
        className="min-h-[11in] w-full max-w-[8.5in] rounded bg-white p-16 text-neutral-900 shadow-2xl"
      >
        <header className="mb-10 flex flex-col items-center gap-2 text-center">
          <h1 className="text-[2em] font-bold">{settings.title || "Untitled"}</h1>
          {settings.subtitle ? <p className="italic">{settings.subtitle}</p> : null}
          <p>by</p>
          <p>{settings.author || "Author Name"}</p>
          {settings.dedication ? <p className="mt-6 text-center italic">{settings.dedication}</p> : null}
        </header>
        {page ? (
          <>
            <hr className="my-8 border-neutral-300" />
            <h2 className="mb-4 text-[1.5em] font-semibold">{page.title}</h2>
            {paragraphsOf(page.content).map((paragraph, i) => (
              <p key={i} className="mb-[1em] whitespace-pre-wrap">
                {paragraph}
              </p>
            ))}
          </>
        ) : null}
      </article>
    </div>
  );
}
