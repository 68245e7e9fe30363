// The column in which the selected person is read and edited: a header with
// the portrait and name, and the Details, Facts, Relations, Sources and
// Notes tabs. Every change goes through the screen's apply step.
import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { updatePerson } from "../../familyTree/editOperations";
import { ageAtDeath, displayName, fullLabel, lifeSpan } from "../../familyTree/names";
import type { FamilyTree } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { changesOf, formOf, type DetailsForm } from "./detailsForm";
import type { ApplyStep } from "../../familyTree/treeStore";
import { BUTTON } from "./fields";
import { PersonDetails } from "./PersonDetails";
import { PersonFacts } from "./PersonFacts";
import { PersonNotes } from "./PersonNotes";
import { PersonRelations } from "./PersonRelations";
import { PersonSources } from "./PersonSources";
import { Portrait } from "./Portrait";
import { preparePhoto } from "./preparePhoto";
import { TabPanel, TabStrip } from "./TabStrip";

type PanelTab = "details" | "events" | "relations" | "sources" | "notes";

const PANEL_TABS: ReadonlyArray<{ id: PanelTab; label: string }> = [
  { id: "details", label: "Details" },
  { id: "events", label: "Facts" },
  { id: "relations", label: "Relations" },
  { id: "sources", label: "Sources" },
  { id: "notes", label: "Notes" },
];

export interface PersonPanelProps {
  tree: FamilyTree;
  personId: string;
  apply: ApplyStep;
  onClose(): void;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
  onOpenSources(): void;
  notify(message: string): void;
}

export function PersonPanel(props: PersonPanelProps) {
  const { tree, personId, apply, notify } = props;
  const person = personById(tree, personId);
  const [tab, setTab] = useState<PanelTab>("details");
  const [form, setForm] = useState<DetailsForm | null>(person ? formOf(person) : null);
  const photoRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    setForm(person ? formOf(person) : null);
    // Refilled when the person or the tree's change stamp moves, not on every render.
  }, [person, tree.updatedAt]);

  if (!person || !form) {
    return (
      <aside aria-label="Person" className="w-96 shrink-0 border-l border-white/10 p-4 text-sm text-muted-foreground">
        That person is no longer in the tree.
      </aside>
    );
  }

  // A field left without a change records no step in the history.
  const saveForm = (next: DetailsForm = form) => {
    if (JSON.stringify(changesOf(next)) !== JSON.stringify(changesOf(formOf(person))))
      apply((t) => updatePerson(t, person.id, changesOf(next)));
  };
  const age = ageAtDeath(person);

  return (
    <aside
      aria-label={`Person ${fullLabel(person)}`}
      className="flex w-96 shrink-0 flex-col border-l border-white/10 bg-white/[0.02]"
    >
      <div className="flex items-start gap-3 border-b border-white/10 p-4">
        <button
          type="button"
          title={person.photo ? "Replace photo" : "Add a photo"}
          aria-label={person.photo ? "Replace photo" : "Add a photo"}
          onClick={() => photoRef.current?.click()}
          className="rounded-full ring-electric-blue/50 hover:ring-2"
        >
          <Portrait person={person} className="h-14 w-14 text-xl" />
        </button>
        <input
          ref={photoRef}
          type="file"
          accept="image/*"
          aria-label="Photo file"
          className="hidden"
          onChange={(event) => {
            const file = event.target.files?.[0];
            event.target.value = "";
            if (!file) return;
            void preparePhoto(file).then((outcome) => {
              if (outcome.ok) apply((t) => updatePerson(t, person.id, { photo: outcome.value }));
              else notify(outcome.message);
            });
          }}
        />
        <div className="min-w-0 flex-1">
          <h2 className="break-words text-lg font-semibold">{fullLabel(person)}</h2>
          <p className="text-xs text-muted-foreground">
            {[lifeSpan(person) || "Dates unknown", ...(age !== null ? [`${age} years`] : [])].join(" · ")}
          </p>
          <div className="mt-2 flex flex-wrap gap-1.5">
            <button type="button" className={cn(BUTTON, "py-1 text-xs")} onClick={() => props.onFocus(person.id)}>
              Start here
            </button>
            {person.photo && (
              <button
                type="button"
                className={cn(BUTTON, "py-1 text-xs")}
                onClick={() => apply((t) => updatePerson(t, person.id, { photo: "" }))}
              >
                Remove photo
              </button>
            )}
          </div>
        </div>
        <IconButton label="Close person" look="plain" onClick={props.onClose}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
      <TabStrip<PanelTab>
        strip="person-views"
        label="Person views"
        tabs={PANEL_TABS}
        chosen={tab}
        onChoose={setTab}
        className="flex border-b border-white/10 px-2"
        tabClassName="px-2 py-2 text-xs"
      />
      <TabPanel strip="person-views" chosen={tab} className="min-h-0 flex-1 overflow-y-auto p-4">
        {tab === "details" && (
          <PersonDetails
            person={person}
            form={form}
            setForm={setForm}
            save={saveForm}
            apply={apply}
            onDeleted={props.onClose}
          />
        )}
        {tab === "events" && <PersonFacts tree={tree} person={person} apply={apply} />}
        {tab === "relations" && <PersonRelations tree={tree} person={person} apply={apply} onSelect={props.onSelect} />}
        {tab === "sources" && (
          <PersonSources
            tree={tree}
            person={person}
            apply={apply}
            onOpenSources={props.onOpenSources}
            notify={notify}
          />
        )}
        {tab === "notes" && <PersonNotes name={displayName(person)} form={form} setForm={setForm} save={saveForm} />}
      </TabPanel>
    </aside>
  );
}
