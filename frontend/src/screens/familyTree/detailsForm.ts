// The person panel's details form: filled from a person, and turned back
// into the one change that saving it applies.
import type { PersonChanges } from "../../familyTree/editOperations";
import type { Sex, TreePerson } from "../../familyTree/records";

export interface DetailsForm {
  given: string;
  middle: string;
  surname: string;
  maiden: string;
  nickname: string;
  suffix: string;
  sex: Sex;
  birthDate: string;
  birthPlace: string;
  deathDate: string;
  deathPlace: string;
  occupation: string;
  living: boolean;
  tags: string;
  notes: string;
}

export function formOf(person: TreePerson): DetailsForm {
  return {
    given: person.given,
    middle: person.middle,
    surname: person.surname,
    maiden: person.maiden,
    nickname: person.nickname,
    suffix: person.suffix,
    sex: person.sex,
    birthDate: person.birth.date,
    birthPlace: person.birth.place,
    deathDate: person.death.date,
    deathPlace: person.death.place,
    occupation: person.occupation,
    living: person.living,
    tags: person.tags.join(", "),
    notes: person.notes,
  };
}

/** Tags typed as one text: split at commas, each trimmed, empty pieces dropped. */
export function tagsOf(text: string): string[] {
  return text
    .split(",")
    .map((tag) => tag.trim())
    .filter((tag) => tag !== "");
}

/** Every field of the form as one change; texts trimmed but the notes. */
export function changesOf(form: DetailsForm): PersonChanges {
  return {
    given: form.given.trim(),
    middle: form.middle.trim(),
    surname: form.surname.trim(),
    maiden: form.maiden.trim(),
    nickname: form.nickname.trim(),
    suffix: form.suffix.trim(),
    sex: form.sex,
    birth: { date: form.birthDate.trim(), place: form.birthPlace.trim() },
    death: { date: form.deathDate.trim(), place: form.deathPlace.trim() },
    occupation: form.occupation.trim(),
    living: form.living,
    tags: tagsOf(form.tags),
    notes: form.notes,
  };
}
