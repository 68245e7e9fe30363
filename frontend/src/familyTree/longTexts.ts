// Texts read from a GEDCOM file are cut to lengths the screens can carry: a
// name, place or date of megabytes would be measured and laid out in every
// list and card at every opening of the tree. One-line texts keep a few
// thousand characters, notes many more. Cuts fall between code points.
import { cutToCodePoints } from "../text/codePoints";
import type { DatePlace, FamilyTree, TreeCitation } from "./records";

/** Code points kept of a name, date, place, label, page, title or the tree's name. */
export const LINE_TEXT_KEPT = 4000;
/** Code points kept of a note. */
export const NOTE_TEXT_KEPT = 100_000;

/** What the import tells of a file beside its tree: the texts cut short, the letters it could not read. */
export interface ReadNotes {
  /** Texts cut to the lengths kept. */
  shortened: number;
  /** Letters that are not valid in the file's character set, read as U+FFFD. */
  unreadable: number;
  /** The character set the file was read in. */
  charset: string;
}

export const NOTHING_TO_TELL: ReadNotes = { shortened: 0, unreadable: 0, charset: "UTF-8" };

/** A tree read from a file, with what the import tells of it. */
export interface ReadTree {
  tree: FamilyTree;
  notes: ReadNotes;
}

/** Cuts the texts of a tree just read (nobody else holds its records yet) in place; answers how many were cut. */
export function cutLongTexts(tree: FamilyTree): number {
  let shortened = 0;
  const cut = (text: string, kept: number) => {
    if (text.length <= kept) return text;
    const short = cutToCodePoints(text, kept);
    if (short !== text) shortened += 1;
    return short;
  };
  const line = (text: string) => cut(text, LINE_TEXT_KEPT);
  const note = (text: string) => cut(text, NOTE_TEXT_KEPT);
  const datePlace = (value: DatePlace) => {
    value.date = line(value.date);
    value.place = line(value.place);
  };
  const citations = (list: TreeCitation[]) => {
    for (const citation of list) citation.page = line(citation.page);
  };

  tree.name = line(tree.name);
  for (const source of tree.sources) {
    source.title = line(source.title);
    source.author = line(source.author);
    source.publication = line(source.publication);
    source.url = line(source.url);
    source.note = note(source.note);
  }
  for (const person of tree.people) {
    person.given = line(person.given);
    person.middle = line(person.middle);
    person.surname = line(person.surname);
    person.maiden = line(person.maiden);
    person.nickname = line(person.nickname);
    person.suffix = line(person.suffix);
    person.occupation = line(person.occupation);
    datePlace(person.birth);
    datePlace(person.death);
    for (const fact of person.events) {
      fact.label = line(fact.label);
      datePlace(fact);
      fact.note = note(fact.note);
      citations(fact.citations);
    }
    person.notes = note(person.notes);
    citations(person.citations);
  }
  for (const family of tree.families) {
    datePlace(family.marriage);
    datePlace(family.divorce);
    family.notes = note(family.notes);
    citations(family.citations);
  }
  return shortened;
}
