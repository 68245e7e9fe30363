// The Sources tab: adding a source, and one editable card a source.
import { useEffect, useState } from "react";
import { addSource, deleteSource, updateSource } from "../../familyTree/editOperations";
import type { FamilyTree, TreeSource } from "../../familyTree/records";
import { cn } from "../../text/cn";
import type { ApplyStep } from "../../familyTree/treeStore";
import type { Notify } from "./notice";
import { BOX, BUTTON, Field, example, INPUT } from "./fields";
import { Button } from "../../ui/Button";

export const SOURCE_NEEDS_TITLE = "A source needs a title, so a citation of it means something.";
export const SOURCE_ADDED = "Source added. Cite it from a person or a fact.";
export const DELETE_SOURCE = "Delete this source? Every citation of it is removed too.";

/** How often the source is cited on people, on their facts and on families. */
export function citationCount(tree: FamilyTree, sourceId: string): number {
  let count = 0;
  const add = (citations: { sourceId: string }[]) => {
    for (const citation of citations) if (citation.sourceId === sourceId) count += 1;
  };
  for (const person of tree.people) {
    add(person.citations);
    for (const fact of person.events) add(fact.citations);
  }
  for (const family of tree.families) add(family.citations);
  return count;
}

const EMPTY = { title: "", author: "", publication: "", url: "" };
const LINK_PLACEHOLDER = "https://…";

function SourceCard({ tree, source, apply }: { tree: FamilyTree; source: TreeSource; apply: ApplyStep }) {
  const [fields, setFields] = useState(source);
  useEffect(() => setFields(source), [source, tree.updatedAt]);
  const save = () =>
    apply((t) =>
      updateSource(t, source.id, {
        title: fields.title.trim(),
        author: fields.author.trim(),
        publication: fields.publication.trim(),
        url: fields.url.trim(),
        note: fields.note,
      }),
    );
  const input = (key: "title" | "author" | "publication" | "url", label: string, placeholder?: string) => (
    <Field label={label}>
      <input
        value={fields[key]}
        placeholder={placeholder && example(placeholder)}
        onChange={(event) => setFields({ ...fields, [key]: event.target.value })}
        onBlur={save}
        className={INPUT}
      />
    </Field>
  );
  const cited = citationCount(tree, source.id);
  return (
    <article aria-label={source.title || "Untitled source"} className={cn(BOX, "grid grid-cols-2 gap-2")}>
      {input("title", "Title", "1881 census, Gloucestershire")}
      {input("author", "Author", "General Register Office")}
      {input("publication", "Publication")}
      {input("url", "Link", LINK_PLACEHOLDER)}
      <Field label="Note" className="col-span-2">
        <textarea
          value={fields.note}
          rows={2}
          onChange={(event) => setFields({ ...fields, note: event.target.value })}
          onBlur={save}
          className={INPUT}
        />
      </Field>
      <div className="col-span-2 flex items-center justify-between text-xs text-muted-foreground">
        <span>{cited === 0 ? "Not cited yet" : `Cited ${cited} ${cited === 1 ? "time" : "times"}`}</span>
        <button
          type="button"
          className={BUTTON}
          onClick={() => window.confirm(DELETE_SOURCE) && apply((t) => deleteSource(t, source.id))}
        >
          Delete
        </button>
      </div>
    </article>
  );
}

export function SourcesTab({ tree, apply, notify }: { tree: FamilyTree; apply: ApplyStep; notify: Notify }) {
  const [draft, setDraft] = useState(EMPTY);
  const add = () => {
    if (draft.title.trim() === "") {
      notify(SOURCE_NEEDS_TITLE);
      return;
    }
    if (apply((t) => addSource(t, draft)).ok) {
      setDraft(EMPTY);
      notify(SOURCE_ADDED, "success");
    }
  };
  const input = (key: keyof typeof EMPTY, label: string, placeholder?: string) => (
    <Field label={label}>
      <input
        value={draft[key]}
        placeholder={placeholder && example(placeholder)}
        onChange={(event) => setDraft({ ...draft, [key]: event.target.value })}
        className={INPUT}
      />
    </Field>
  );
  return (
    <div className="flex flex-col gap-3 p-4">
      <section aria-label="Add a source" className={cn(BOX, "grid grid-cols-2 gap-2")}>
        <h3 className="col-span-2 text-sm font-semibold">Add a source</h3>
        {input("title", "Title", "1881 census, Gloucestershire")}
        {input("author", "Author", "General Register Office")}
        {input("publication", "Publication")}
        {input("url", "Link", LINK_PLACEHOLDER)}
        <div className="col-span-2">
          <Button look="primary" className="inline-flex items-center gap-1.5 font-medium" onClick={add}>
            Add source
          </Button>
        </div>
      </section>
      {tree.sources.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          No sources yet. A source is the certificate, census or book a fact came from; a citation says which page of
          it.
        </p>
      ) : (
        <div className="grid gap-3 xl:grid-cols-2">
          {tree.sources.map((source) => (
            <SourceCard key={source.id} tree={tree} source={source} apply={apply} />
          ))}
        </div>
      )}
    </div>
  );
}
