// The person panel's Sources tab: the person's citations and citing a source.
import { useState } from "react";
import { addCitation, removeCitation } from "../../familyTree/editOperations";
import { CONFIDENCE_LABELS, type Confidence, type FamilyTree, type TreePerson } from "../../familyTree/records";
import { sourceById } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BOX, BUTTON, Field, example, INPUT } from "./fields";

export const PICK_A_SOURCE = "Pick a source first. Add sources on the Sources tab.";

const EMPTY_CITATION = { sourceId: "", page: "", confidence: "normal" as Confidence };

export interface PersonSourcesProps {
  tree: FamilyTree;
  person: TreePerson;
  apply: ApplyStep;
  onOpenSources(): void;
  notify(message: string): void;
}

export function PersonSources({ tree, person, apply, onOpenSources, notify }: PersonSourcesProps) {
  const [draft, setDraft] = useState(EMPTY_CITATION);
  const add = () => {
    if (draft.sourceId === "") {
      notify(PICK_A_SOURCE);
      return;
    }
    if (apply((t) => addCitation(t, person.id, draft)).ok) setDraft(EMPTY_CITATION);
  };
  return (
    <div className="flex flex-col gap-3 text-sm">
      <p className="text-xs text-muted-foreground">
        A citation is what makes a date or a name checkable. Attach the source here, then open the question again in
        five years with the evidence still beside it.
      </p>
      {person.citations.length === 0 ? (
        <p className="text-muted-foreground">No sources cited for this person yet.</p>
      ) : (
        <ul className="flex flex-col gap-1.5">
          {person.citations.map((citation, i) => {
            const source = sourceById(tree, citation.sourceId);
            return (
              <li key={i} className={cn(BOX, "flex items-start justify-between gap-2 p-2")}>
                <div>
                  <p className="font-medium">{source ? source.title || "Untitled source" : "Missing source"}</p>
                  <p className="text-xs text-muted-foreground">
                    {[citation.page, `${citation.confidence} confidence`].filter((part) => part !== "").join(" · ")}
                  </p>
                </div>
                <button
                  type="button"
                  className={cn(BUTTON, "py-0.5 text-xs")}
                  onClick={() => apply((t) => removeCitation(t, person.id, i))}
                >
                  Remove
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {tree.sources.length === 0 ? (
        <button type="button" className={BUTTON} onClick={onOpenSources}>
          Add a source first
        </button>
      ) : (
        <section aria-label="Cite a source" className={cn(BOX, "grid grid-cols-2 gap-2")}>
          <h3 className="col-span-2 text-xs font-semibold">Cite a source</h3>
          <Field label="Source" className="col-span-2">
            <select
              value={draft.sourceId}
              onChange={(event) => setDraft({ ...draft, sourceId: event.target.value })}
              className={INPUT}
            >
              <option value="">Choose a source…</option>
              {tree.sources.map((source) => (
                <option key={source.id} value={source.id}>
                  {source.title || "Untitled source"}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Page / entry">
            <input
              value={draft.page}
              placeholder={example("p. 12")}
              onChange={(event) => setDraft({ ...draft, page: event.target.value })}
              className={INPUT}
            />
          </Field>
          <Field label="Confidence">
            <select
              value={draft.confidence}
              onChange={(event) => setDraft({ ...draft, confidence: event.target.value as Confidence })}
              className={INPUT}
            >
              {Object.entries(CONFIDENCE_LABELS).map(([id, label]) => (
                <option key={id} value={id}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <div className="col-span-2">
            <button type="button" className={BUTTON} onClick={add}>
              Add citation
            </button>
          </div>
        </section>
      )}
    </div>
  );
}
