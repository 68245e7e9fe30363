// The person panel's Facts tab: adding a fact, and each fact with its citations.
import { useState } from "react";
import { addFact, removeFact, updateFact } from "../../familyTree/editOperations";
import {
  FACT_KINDS,
  FACT_LABELS,
  type FactKind,
  type FamilyTree,
  type TreeCitation,
  type TreeFact,
  type TreePerson,
} from "../../familyTree/records";
import { sourceById } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BOX, BUTTON, Field, example, INPUT } from "./fields";

const EMPTY_FACT = { type: "residence" as FactKind, label: "", date: "", place: "", note: "" };

/** A citation as its chip shows it: the source's title and the page. */
export function citationText(tree: FamilyTree, citation: TreeCitation): string {
  const source = sourceById(tree, citation.sourceId);
  const title = source ? source.title || "Untitled source" : "Missing source";
  return citation.page ? `${title}, ${citation.page}` : title;
}

const factTitle = (fact: TreeFact) => (fact.type === "other" ? fact.label || "Other event" : FACT_LABELS[fact.type]);

export function PersonFacts({ tree, person, apply }: { tree: FamilyTree; person: TreePerson; apply: ApplyStep }) {
  const [draft, setDraft] = useState(EMPTY_FACT);
  const input = (key: "label" | "date" | "place" | "note", label: string, placeholder?: string, className?: string) => (
    <Field label={label} className={className}>
      <input
        value={draft[key]}
        placeholder={placeholder && example(placeholder)}
        onChange={(event) => setDraft({ ...draft, [key]: event.target.value })}
        className={INPUT}
      />
    </Field>
  );
  const add = () => {
    if (apply((t) => addFact(t, person.id, { ...draft, citations: [] })).ok) setDraft(EMPTY_FACT);
  };
  return (
    <div className="flex flex-col gap-3">
      <section aria-label="Add a fact" className={cn(BOX, "grid grid-cols-2 gap-2")}>
        <h3 className="col-span-2 text-xs font-semibold">Add a fact</h3>
        <Field label="Type">
          <select
            value={draft.type}
            onChange={(event) => setDraft({ ...draft, type: event.target.value as FactKind })}
            className={INPUT}
          >
            {FACT_KINDS.map((kind) => (
              <option key={kind} value={kind}>
                {FACT_LABELS[kind]}
              </option>
            ))}
          </select>
        </Field>
        {draft.type === "other" ? (
          <>
            {input("label", "Called", "Emigration to Canada")}
            {input("date", "Date", "1901")}
          </>
        ) : (
          input("date", "Date", "1901")
        )}
        {input("place", "Place", undefined, draft.type === "other" ? undefined : "col-span-2")}
        {input("note", "Note", undefined, "col-span-2")}
        <div className="col-span-2">
          <button type="button" className={BUTTON} onClick={add}>
            Add fact
          </button>
        </div>
      </section>
      <p className="text-xs text-muted-foreground">
        {person.events.length === 0 ? "No facts beyond birth and death yet." : `${person.events.length} recorded`}
      </p>
      {person.events.map((fact) => (
        <article key={fact.id} aria-label={factTitle(fact)} className={cn(BOX, "flex flex-col gap-1 text-sm")}>
          <div className="flex items-start justify-between gap-2">
            <div>
              <h4 className="font-semibold">{factTitle(fact)}</h4>
              <p className="text-xs text-muted-foreground">
                {[fact.date, fact.place].filter((part) => part !== "").join(" · ") || "No date or place"}
              </p>
            </div>
            <button
              type="button"
              className={cn(BUTTON, "py-0.5 text-xs")}
              onClick={() => apply((t) => removeFact(t, person.id, fact.id))}
            >
              Remove
            </button>
          </div>
          {fact.note && <p className="whitespace-pre-line text-xs">{fact.note}</p>}
          {fact.citations.length > 0 && (
            <div className="flex flex-wrap gap-1">
              {fact.citations.map((citation, i) => (
                <span key={i} className="rounded-full bg-white/10 px-2 py-0.5 text-xs">
                  {citationText(tree, citation)}
                </span>
              ))}
            </div>
          )}
          {tree.sources.length > 0 && (
            <select
              aria-label={`Cite a source for ${factTitle(fact)}`}
              value=""
              onChange={(event) => {
                const sourceId = event.target.value;
                if (sourceId)
                  apply((t) =>
                    updateFact(t, person.id, fact.id, {
                      citations: [...fact.citations, { sourceId, page: "", confidence: "normal" }],
                    }),
                  );
              }}
              className={cn(INPUT, "py-1 text-xs")}
            >
              <option value="">Cite a source…</option>
              {tree.sources.map((source) => (
                <option key={source.id} value={source.id}>
                  {source.title || "Untitled source"}
                </option>
              ))}
            </select>
          )}
        </article>
      ))}
    </div>
  );
}
