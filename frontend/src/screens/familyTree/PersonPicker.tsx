// A list box of people to choose one from, drawing only the options in view
// (useRowWindow): a tree's relative picker offers thousands of people, which
// a plain menu would build as thousands of elements each time it opens. It is
// one Tab stop; the keys of pickerKeys move the choice, and the chosen option
// is the box's active descendant, so a screen reader reads it and its place.
import { useId, useRef, type KeyboardEvent } from "react";
import { fullLabel, lifeSpan } from "../../familyTree/names";
import type { TreePerson } from "../../familyTree/records";
import { cn } from "../../text/cn";
import { optionAfterKey } from "./pickerKeys";
import { useRowWindow } from "../../ui/rowWindow";

const OPTION_REM = 1.75;
/** Letters typed closer together than this are one word. */
const TYPED_WORD_MS = 700;

export const personOption = (person: TreePerson) => {
  const span = lifeSpan(person);
  return span ? `${fullLabel(person)} (${span})` : fullLabel(person);
};

export function PersonPicker({
  label,
  people,
  chosenId,
  onChoose,
}: {
  label: string;
  people: readonly TreePerson[];
  chosenId: string;
  onChoose(personId: string): void;
}) {
  const [scroller, shown] = useRowWindow<HTMLDivElement>(OPTION_REM, people.length, { unit: "rem" });
  // Only the options drawn are labelled as the box opens; the whole list's labels, which typing a
  // name searches, are made at the first key (a tree's picker offers tens of thousands of people).
  const allLabels = useRef<{ people: readonly TreePerson[]; labels: string[] } | null>(null);
  const labels = () => {
    if (allLabels.current?.people !== people) allLabels.current = { people, labels: people.map(personOption) };
    return allLabels.current.labels;
  };
  const typed = useRef({ word: "", at: 0 });
  const optionId = `${useId()}-option-`;
  const chosen = people.findIndex((person) => person.id === chosenId);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const element = scroller.current;
    if (!element || event.altKey || event.ctrlKey || event.metaKey) return;
    const word = event.timeStamp - typed.current.at < TYPED_WORD_MS ? typed.current.word : "";
    const page = Math.max(1, Math.floor(element.clientHeight / shown.rowHeight) - 1);
    const next = optionAfterKey(labels(), chosen, { key: event.key, typed: word }, page);
    if ([...event.key].length === 1) typed.current = { word: word + event.key, at: event.timeStamp };
    if (next === null) return;
    event.preventDefault();
    onChoose(people[next]!.id);
    // The chosen option scrolled into view; the scroll draws it.
    const top = next * shown.rowHeight;
    if (top < element.scrollTop) element.scrollTop = top;
    else if (top + shown.rowHeight > element.scrollTop + element.clientHeight)
      element.scrollTop = top + shown.rowHeight - element.clientHeight;
  };

  const drawn = chosen >= shown.start && chosen < shown.end;
  return (
    <div
      ref={scroller}
      role="listbox"
      aria-label={label}
      tabIndex={0}
      aria-activedescendant={drawn ? `${optionId}${chosen}` : undefined}
      onKeyDown={onKeyDown}
      className="h-40 min-w-0 flex-1 overflow-y-auto rounded-md border border-white/10 bg-white/5 py-1 text-sm outline-none focus:border-electric-blue/60"
    >
      {people.length === 0 && <p className="px-2.5 py-1 text-muted-foreground">Nobody to link.</p>}
      {shown.above > 0 && <div aria-hidden style={{ height: shown.above }} />}
      {people.slice(shown.start, shown.end).map((person, at) => {
        const index = shown.start + at;
        return (
          <div
            key={person.id}
            id={`${optionId}${index}`}
            role="option"
            aria-selected={index === chosen}
            aria-setsize={people.length}
            aria-posinset={index + 1}
            onClick={() => onChoose(person.id)}
            style={{ height: `${OPTION_REM}rem` }}
            className={cn(
              "cursor-pointer truncate px-2.5 leading-7 hover:bg-white/5",
              index === chosen && "bg-electric-blue/15 text-foreground",
            )}
          >
            {personOption(person)}
          </div>
        );
      })}
      {shown.below > 0 && <div aria-hidden style={{ height: shown.below }} />}
    </div>
  );
}
