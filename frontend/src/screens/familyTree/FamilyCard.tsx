// One family of the Families tab: its partners, the union and its dates, the
// children with their pedigrees, and notes. Edits apply at once. Every card
// is FAMILY_CARD_REM high, its children scrolling inside it, so the tab can
// draw only the cards in view.
import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import {
  removeFamily,
  setChildPedigree,
  unlinkChild,
  updateFamily,
  type FamilyChanges,
} from "../../familyTree/editOperations";
import { fullLabel, lifeSpan } from "../../familyTree/names";
import {
  FAMILY_TYPE_LABELS,
  PEDIGREE_LABELS,
  type FamilyTree,
  type FamilyType,
  type Pedigree,
  type TreeFamily,
} from "../../familyTree/records";
import { succeed } from "../../familyTree/outcome";
import { pedigreeOf, personById } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BOX, BUTTON, Field, example, INPUT, LINK, plural } from "./fields";

export const REMOVE_FAMILY =
  "Remove this family? The people stay in the tree; only the marriage and the links between them are removed.";

interface FamilyFields {
  marriageDate: string;
  marriagePlace: string;
  divorceDate: string;
  divorcePlace: string;
  notes: string;
}

const fieldsOf = (family: TreeFamily): FamilyFields => ({
  marriageDate: family.marriage.date,
  marriagePlace: family.marriage.place,
  divorceDate: family.divorce.date,
  divorcePlace: family.divorce.place,
  notes: family.notes,
});

export const FAMILY_CARD_REM = 31;

/** The changes of a family's fields as typed against those stored, or null when there are none. */
function typedChanges(kept: FamilyFields, now: FamilyFields): FamilyChanges | null {
  const changes: FamilyChanges = {};
  // Dates and places are stored trimmed, as leaving their fields stores them.
  if (now.marriageDate.trim() !== kept.marriageDate || now.marriagePlace.trim() !== kept.marriagePlace)
    changes.marriage = { date: now.marriageDate.trim(), place: now.marriagePlace.trim() };
  if (now.divorceDate.trim() !== kept.divorceDate || now.divorcePlace.trim() !== kept.divorcePlace)
    changes.divorce = { date: now.divorceDate.trim(), place: now.divorcePlace.trim() };
  if (now.notes !== kept.notes) changes.notes = now.notes;
  return Object.keys(changes).length > 0 ? changes : null;
}

export function FamilyCard({
  tree,
  family,
  apply,
  onSelect,
}: {
  tree: FamilyTree;
  family: TreeFamily;
  apply: ApplyStep;
  onSelect(personId: string): void;
}) {
  const [fields, setFields] = useState(() => fieldsOf(family));
  useEffect(() => setFields(fieldsOf(family)), [family, tree.updatedAt]);
  const change = (key: keyof FamilyFields) => (event: { target: { value: string } }) =>
    setFields((now) => ({ ...now, [key]: event.target.value }));

  const partners = family.partners.map((id) => personById(tree, id)).filter((p) => p !== null);
  const heading = partners.length > 0 ? partners.map(fullLabel).join("  &  ") : "No partners recorded";
  const summary = [FAMILY_TYPE_LABELS[family.type], family.marriage.date, family.marriage.place]
    .filter((part) => part !== "")
    .join(" · ");
  const saveMarriage = () =>
    apply((t) =>
      updateFamily(t, family.id, {
        marriage: { date: fields.marriageDate.trim(), place: fields.marriagePlace.trim() },
      }),
    );
  const saveDivorce = () =>
    apply((t) =>
      updateFamily(t, family.id, { divorce: { date: fields.divorceDate.trim(), place: fields.divorcePlace.trim() } }),
    );

  // A card scrolled out of the tab is taken down with its field still focused, and the browser
  // sends no blur then: what was typed is applied as leaving the field would have, measured
  // against the family as the open tree holds it now (a blur may have stored it already).
  const typed = useRef({ fields, family });
  typed.current = { fields, family };
  useEffect(
    () => () => {
      const { fields: now, family: shown } = typed.current;
      if (!typedChanges(fieldsOf(shown), now)) return;
      apply((t) => {
        const stored = t.families.find((f) => f.id === shown.id);
        // A family removed meanwhile, or one of a tree no longer open, has nothing to keep.
        const changes = stored ? typedChanges(fieldsOf(stored), now) : null;
        return changes ? updateFamily(t, shown.id, changes) : succeed(t);
      });
    },
    [apply],
  );

  return (
    <article
      aria-label={heading}
      style={{ height: `${FAMILY_CARD_REM}rem` }}
      className={cn(BOX, "flex flex-col gap-3 overflow-hidden")}
    >
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <h3 className="font-semibold">{heading}</h3>
          <p className="text-xs text-muted-foreground">{summary}</p>
        </div>
        {partners[0] && (
          <button type="button" className={BUTTON} onClick={() => onSelect(partners[0]!.id)}>
            Open
          </button>
        )}
        <button
          type="button"
          className={BUTTON}
          onClick={() => window.confirm(REMOVE_FAMILY) && apply((t) => removeFamily(t, family.id))}
        >
          Remove
        </button>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <Field label="Union" className="col-span-2">
          <select
            value={family.type}
            onChange={(event) => apply((t) => updateFamily(t, family.id, { type: event.target.value as FamilyType }))}
            className={INPUT}
          >
            {Object.entries(FAMILY_TYPE_LABELS).map(([id, label]) => (
              <option key={id} value={id}>
                {label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Married">
          <input
            value={fields.marriageDate}
            placeholder={example("1898")}
            onChange={change("marriageDate")}
            onBlur={saveMarriage}
            className={INPUT}
          />
        </Field>
        <Field label="Where">
          <input
            value={fields.marriagePlace}
            onChange={change("marriagePlace")}
            onBlur={saveMarriage}
            className={INPUT}
          />
        </Field>
        <Field label="Divorced">
          <input value={fields.divorceDate} onChange={change("divorceDate")} onBlur={saveDivorce} className={INPUT} />
        </Field>
        <Field label="Where">
          <input value={fields.divorcePlace} onChange={change("divorcePlace")} onBlur={saveDivorce} className={INPUT} />
        </Field>
      </div>
      <section className="flex min-h-0 flex-1 flex-col">
        <div className="mb-1 flex items-center justify-between text-xs text-muted-foreground">
          <span className="font-medium">Children</span>
          <span>{plural(family.children.length, "child", "children")}</span>
        </div>
        {family.children.length === 0 ? (
          <p className="text-sm text-muted-foreground">None recorded.</p>
        ) : (
          <ul aria-label="Children" className="flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto">
            {family.children.map((childId) => {
              const child = personById(tree, childId);
              if (!child) return null;
              return (
                <li key={childId} className="flex items-center gap-2 text-sm">
                  <button
                    type="button"
                    className={cn(LINK, "min-w-0 flex-1 truncate")}
                    onClick={() => onSelect(childId)}
                  >
                    {fullLabel(child)} <span className="text-muted-foreground">{lifeSpan(child)}</span>
                  </button>
                  <select
                    aria-label={`Pedigree of ${fullLabel(child)}`}
                    value={pedigreeOf(family, childId)}
                    onChange={(event) =>
                      apply((t) => setChildPedigree(t, family.id, childId, event.target.value as Pedigree))
                    }
                    className={cn(INPUT, "w-auto py-0.5 text-xs")}
                  >
                    {Object.entries(PEDIGREE_LABELS).map(([id, label]) => (
                      <option key={id} value={id}>
                        {label}
                      </option>
                    ))}
                  </select>
                  <IconButton
                    label={`Remove ${fullLabel(child)} from this family`}
                    look="danger"
                    onClick={() => apply((t) => unlinkChild(t, family.id, childId))}
                  >
                    <X className="h-4 w-4" aria-hidden />
                  </IconButton>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      <Field label="Notes">
        <textarea
          value={fields.notes}
          rows={2}
          placeholder="Where the marriage was registered, who attended, what the certificate says…"
          onChange={change("notes")}
          onBlur={() => apply((t) => updateFamily(t, family.id, { notes: fields.notes }))}
          className={INPUT}
        />
      </Field>
    </article>
  );
}
