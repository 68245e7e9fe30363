// Every dated fact of a tree in order.
import { displayName, fullLabel, yearOf } from "./names";
import { FACT_LABELS, type FamilyTree } from "./records";
import { personById } from "./relations";
import { RECORD_STEP, runWhole, sortSteps, type Steps } from "../webView/slicedWork";
import { textRankSteps } from "./textOrder";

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

/** One entry, always built in the same shape (entries are many: one per dated fact). */
function entryOf(
  id: string,
  personId: string,
  personName: string,
  kind: TimelineKind,
  label: string,
  date: string,
  place: string,
  note: string,
): TimelineEntry {
  return { id, personId, personName, kind, label, date, place, note, year: yearOf(date) };
}

export function buildTimeline(tree: FamilyTree): TimelineEntry[] {
  return runWhole(timelineSteps(tree));
}

/** buildTimeline in steps, so a large tree's timeline can be worked out between frames. */
export function* timelineSteps(tree: FamilyTree): Steps<TimelineEntry[]> {
  const entries: TimelineEntry[] = [];
  let handled = 0;
  for (const person of tree.people) {
    if (++handled % RECORD_STEP === 0) yield;
    const name = fullLabel(person);
    const { birth, death } = person;
    if (birth.date !== "" || birth.place !== "") {
      entries.push(entryOf(`${person.id}-birth`, person.id, name, "birth", "Born", birth.date, birth.place, ""));
    }
    if (death.date !== "" || death.place !== "") {
      entries.push(entryOf(`${person.id}-death`, person.id, name, "death", "Died", death.date, death.place, ""));
    }
    for (const fact of person.events) {
      const label = fact.type === "other" ? fact.label.trim() || "Other event" : FACT_LABELS[fact.type];
      entries.push(entryOf(fact.id, person.id, name, "event", label, fact.date, fact.place, fact.note));
    }
  }
  for (const family of tree.families) {
    if (++handled % RECORD_STEP === 0) yield;
    const partners = family.partners.map((id) => personById(tree, id)).filter((person) => person !== null);
    if (partners.length === 0) continue;
    const first = family.partners[0]!;
    const name = partners.map(displayName).join(" & ");
    const { marriage, divorce } = family;
    if (marriage.date !== "" || marriage.place !== "") {
      entries.push(
        entryOf(
          `${family.id}-marriage`,
          first,
          name,
          "marriage",
          "Married",
          marriage.date,
          marriage.place,
          family.notes,
        ),
      );
    }
    if (divorce.date !== "" || divorce.place !== "") {
      entries.push(
        entryOf(`${family.id}-divorce`, first, name, "divorce", "Divorced", divorce.date, divorce.place, ""),
      );
    }
  }
  // One number per entry: the year (entries without one after every year), then the name's place.
  const names = yield* textRankSteps(entries.map((entry) => entry.personName));
  const keyed = entries.map((entry) => ({
    entry,
    key: (entry.year ?? 10000) * names.size + names.get(entry.personName)!,
  }));
  yield;
  const sorted = yield* sortSteps(keyed, (a, b) => a.key - b.key);
  return sorted.map(({ entry }) => entry);
}
