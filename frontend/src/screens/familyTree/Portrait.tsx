// A person's round portrait: the photo, or the first letter of the name.
import { displayName } from "../../familyTree/names";
import type { TreePerson } from "../../familyTree/records";
import { cn } from "../../text/cn";

export function Portrait({ person, className }: { person: TreePerson; className?: string }) {
  const shape = cn(
    "flex shrink-0 items-center justify-center overflow-hidden rounded-full bg-white/10 text-sm font-semibold",
    className ?? "h-8 w-8",
  );
  if (person.photo) return <img src={person.photo} alt="" className={cn(shape, "object-cover")} />;
  return (
    <span className={shape} aria-hidden>
      {(Array.from(displayName(person))[0] ?? "?").toUpperCase()}
    </span>
  );
}
