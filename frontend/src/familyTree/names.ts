// The labels and years derived from a person: names as every screen shows
// them, and the year read out of a free-text date.
import type { TreePerson } from "./records";

type Names = Pick<TreePerson, "given" | "middle" | "surname">;

function joined(parts: string[]): string {
  return parts
    .map((part) => part.trim())
    .filter((part) => part !== "")
    .join(" ");
}

export function displayName(person: Names): string {
  return joined([person.given, person.middle, person.surname]) || "Unnamed person";
}

export function fullLabel(person: Names & Pick<TreePerson, "nickname" | "suffix">): string {
  let label = displayName(person);
  const nickname = person.nickname.trim();
  if (nickname !== "") label += ` \u201c${nickname}\u201d`;
  const suffix = person.suffix.trim();
  if (suffix !== "") label += ` ${suffix}`;
  return label;
}

export function nameSortKey(person: Names): string {
  return joined([person.surname, person.given, person.middle]).toLowerCase();
}

const firstCharacter = (text: string) => (text === "" ? "" : String.fromCodePoint(text.codePointAt(0)!));

export function initials(person: Names): string {
  const given = person.given.trim();
  const surname = person.surname.trim();
  const lead = given !== "" ? firstCharacter(given) : surname !== "" ? firstCharacter(surname) : "?";
  return (lead + firstCharacter(surname)).toUpperCase() || "?";
}

const YEAR_WORD = /\b\d{3,4}\b/;

/** The first run of three or four digits standing as a word, when it lies in 1..3000. */
export function yearOf(text: string): number | null {
  const match = YEAR_WORD.exec(text);
  if (!match) return null;
  const year = Number(match[0]);
  return year >= 1 && year <= 3000 ? year : null;
}

export function lifeSpan(person: Pick<TreePerson, "birth" | "death">): string {
  const born = yearOf(person.birth.date);
  const died = yearOf(person.death.date);
  if (born !== null && died !== null) return `${born}\u2013${died}`;
  if (born !== null) return `b. ${born}`;
  if (died !== null) return `d. ${died}`;
  return "";
}

export function ageAtDeath(person: Pick<TreePerson, "birth" | "death">): number | null {
  const born = yearOf(person.birth.date);
  const died = yearOf(person.death.date);
  return born !== null && died !== null && died >= born ? died - born : null;
}
