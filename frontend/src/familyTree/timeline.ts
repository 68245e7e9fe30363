// Every dated fact of a tree in order.
import { displayName, fullLabel, yearOf } from "./names";
import { FACT_LABELS, type FamilyTree } from "./records";
import { personById } from "./relations";
import { compareText } from "./textOrder";

export type TimelineKind = "birth" | "death" | "event" | "marriage" | "divorce";

export interface TimelineEntry {
  id: string;
  personId: string;
  personName: string;
  kind: TimelineKind;
  label: string;
  date: string;
  place: string;
  note: string;
  year: number | null;
}

export function buildTimeline(tree: FamilyTree): TimelineEntry[] {
  const entries: TimelineEntry[] = [];
  const add = (entry: Omit<TimelineEntry, "year">) => entries.push({ ...entry, year: yearOf(entry.date) });
  for (const person of tree.people) {
    const personName = fullLabel(person);
    const base = { personId: person.id, personName };
    if (person.birth.date !== "" || person.birth.place !== "") {
      add({ ...base, id: `${person.id}-birth`, kind: "birth", label: "Born", ...person.birth, note: "" });
    }
    if (person.death.date !== "" || person.death.place !== "") {
      add({ ...base, id: `${person.id}-death`, kind: "death", label: "Died", ...person.death, note: "" });
    }
    for (const fact of person.events) {
      const label = fact.type === "other" ? fact.label.trim() || "Other event" : FACT_LABELS[fact.type];
      add({ ...base, id: fact.id, kind: "event", label, date: fact.date, place: fact.place, note: fact.note });
    }
  }
  for (const family of tree.families) {
    const partners = family.partners.map((id) => personById(tree, id)).filter((person) => person !== null);
    if (partners.length === 0) continue;
    const base = { personId: family.partners[0]!, personName: partners.map(displayName).join(" & ") };
    if (family.marriage.date !== "" || family.marriage.place !== "") {
      add({ ...base, id: `${family.id}-marriage`, kind: "marriage", label: "Married", ...family.marriage, note: family.notes });
    }
    if (family.divorce.date !== "" || family.divorce.place !== "") {
      add({ ...base, id: `${family.id}-divorce`, kind: "divorce", label: "Divorced", ...family.divorce, note: "" });
    }
  }
  return entries.sort((a, b) => {
    if (a.year !== null && b.year !== null) return a.year - b.year || compareText(a.personName, b.personName);
    if (a.year !== null) return -1;
    if (b.year !== null) return 1;
    return compareText(a.personName, b.personName);
  });
}
