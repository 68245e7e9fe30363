// Equal texts of the records that come back from the trees' worker, held once.
// A record copied between threads brings every text as a string of its own:
// fifty thousand people bring hundreds of thousands of copies of the same
// places, dates, names, source ids and the ids that families name, which the
// page's heap would keep and its collector walk again and again. The records
// are fresh copies nobody else holds yet, so their texts are swapped in place;
// the copies left over die young. Notes and photos are left as they are: they
// rarely repeat, and reading a long text costs more than it would spare.
import type { DatePlace, TreeCitation, TreeFamily, TreePerson } from "./records";

export class SharedTexts {
  private readonly known = new Map<string, string>();

  /** The one string kept for this text. */
  text(value: string): string {
    const kept = this.known.get(value);
    if (kept !== undefined) return kept;
    this.known.set(value, value);
    return value;
  }

  private texts(values: string[]): void {
    for (let at = 0; at < values.length; at += 1) values[at] = this.text(values[at]!);
  }

  private datePlace(value: DatePlace): void {
    value.date = this.text(value.date);
    value.place = this.text(value.place);
  }

  private citations(citations: TreeCitation[]): void {
    for (const citation of citations) {
      citation.sourceId = this.text(citation.sourceId);
      citation.page = this.text(citation.page);
      citation.confidence = this.text(citation.confidence) as TreeCitation["confidence"];
    }
  }

  /** Swaps the person's texts for the kept ones. */
  person(person: TreePerson): void {
    person.id = this.text(person.id);
    person.given = this.text(person.given);
    person.middle = this.text(person.middle);
    person.surname = this.text(person.surname);
    person.maiden = this.text(person.maiden);
    person.nickname = this.text(person.nickname);
    person.suffix = this.text(person.suffix);
    person.sex = this.text(person.sex) as TreePerson["sex"];
    this.datePlace(person.birth);
    this.datePlace(person.death);
    person.occupation = this.text(person.occupation);
    this.texts(person.tags);
    for (const fact of person.events) {
      fact.type = this.text(fact.type) as typeof fact.type;
      fact.label = this.text(fact.label);
      this.datePlace(fact);
      this.citations(fact.citations);
    }
    this.citations(person.citations);
  }

  /** Swaps the family's texts for the kept ones: its partners and children are the people's own ids. */
  family(family: TreeFamily): void {
    this.texts(family.partners);
    this.texts(family.children);
    family.type = this.text(family.type) as TreeFamily["type"];
    this.datePlace(family.marriage);
    this.datePlace(family.divorce);
    this.citations(family.citations);
  }
}
