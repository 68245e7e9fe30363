// The "chapters" view: the selected page's title and text, with the writing tips.
import { Plus } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { Page } from "./journalEntries";
import { FIELD } from "./formFields";

export function ChapterEditor(props: {
  page: Page | undefined;
  fontFamily: string;
  tips: readonly string[];
  onRename(title: string): void;
  onEdit(content: string): void;
  onAddAfter(): void;
}) {
  if (!props.page) return null;
  return (
    <div className="mx-auto flex h-full max-w-3xl flex-col gap-4">
      <div className="flex items-center gap-2">
        <input
          aria-label="Page title"
          value={props.page.title}
          onChange={(event) => props.onRename(event.target.value)}
          className={`${FIELD} text-lg font-semibold`}
        />
        <IconButton label="Add a page after this one" look="toolbar" onClick={props.onAddAfter}>
          <Plus className="h-5 w-5" aria-hidden />
        </IconButton>
      </div>
      <textarea
        aria-label="Page text"
        value={props.page.content}
        placeholder="Start writing your chapter..."
        onChange={(event) => props.onEdit(event.target.value)}
        style={{ fontFamily: props.fontFamily }}
        className={`${FIELD} min-h-[360px] flex-1 resize-none text-base leading-relaxed`}
      />
      <section
        aria-label="Writing Tips"
        className="rounded-lg border border-electric-violet/30 bg-electric-violet/10 p-4"
      >
        <h3 className="mb-2 text-sm font-semibold">Writing Tips</h3>
        <ul className="flex flex-col gap-1 text-sm text-muted-foreground">
          {props.tips.map((tip) => (
            <li key={tip}>• {tip}</li>
          ))}
        </ul>
      </section>
    </div>
  );
}
