// A tree handed from the trees' worker to the page in parts. One message with
// tens of thousands of people is read back on the page's thread in one go,
// long enough to stop the page; parts of a thousand records each are read one
// task at a time, with the page drawing in between. The people's order by
// name, the list's first order, is sorted on the worker's side and comes with
// the last part as positions.
import { copyChildTypes, type FamilyTree, type TreeFamily, type TreePerson } from "./records";
import { TreeIndexBuilder } from "./relations";
import { keepSortedPeople, sortPeople } from "./search";
import { SharedTexts } from "./sharedTexts";

/** How many people or families one part carries. */
export const PART_SIZE = 1000;

export type TreePart =
  | { kind: "people"; records: TreePerson[] }
  | { kind: "families"; records: TreeFamily[] }
  /**
   * The tree's other fields; the parts sent before it are its people and families. `byName`
   * holds the people's positions in the order of `sortPeople` by name.
   */
  | { kind: "tree"; rest: Omit<FamilyTree, "people" | "families">; byName: Uint32Array };

/** What a part's message moves rather than copies. */
export const movedWith = (part: TreePart): Transferable[] => (part.kind === "tree" ? [part.byName.buffer] : []);

function positionsByName(people: readonly TreePerson[]): Uint32Array {
  const position = new Map(people.map((person, at) => [person, at]));
  return Uint32Array.from(sortPeople(people, "name"), (person) => position.get(person)!);
}

/** The parts of one tree, in the order they are sent. */
export function* treeParts(tree: FamilyTree): Generator<TreePart> {
  const { people, families, ...rest } = tree;
  for (let at = 0; at < people.length; at += PART_SIZE)
    yield { kind: "people", records: people.slice(at, at + PART_SIZE) };
  for (let at = 0; at < families.length; at += PART_SIZE)
    yield { kind: "families", records: families.slice(at, at + PART_SIZE) };
  yield { kind: "tree", rest, byName: positionsByName(people) };
}

/**
 * Puts trees together from their parts. A value copied between threads gives
 * each child-to-pedigree map a prototype again, so each is made anew. The
 * records of a part are fresh copies, so they are mended in place rather than
 * copied again, and their equal texts are held once (SharedTexts). The tree's
 * index of relations is made part by part too.
 */
export class TreeAssembler {
  private people: TreePerson[] = [];
  private families: TreeFamily[] = [];
  private index = new TreeIndexBuilder();
  private texts = new SharedTexts();

  /** How many people of the tree being put together have come so far. */
  get peopleSoFar(): number {
    return this.people.length;
  }

  /** The whole tree once its last part came, else null. */
  add(part: TreePart): FamilyTree | null {
    if (part.kind === "people") {
      for (const person of part.records) {
        this.texts.person(person);
        this.people.push(person);
      }
      this.index.addPeople(part.records);
      return null;
    }
    if (part.kind === "families") {
      for (const family of part.records) {
        this.texts.family(family);
        family.childTypes = copyChildTypes(family.childTypes);
        this.families.push(family);
      }
      this.index.addFamilies(part.records);
      return null;
    }
    const people = this.people;
    const tree: FamilyTree = { ...part.rest, people, families: this.families };
    this.index.finish(tree);
    keepSortedPeople(
      tree,
      "name",
      Array.from(part.byName, (at) => people[at]!),
    );
    this.people = [];
    this.families = [];
    this.index = new TreeIndexBuilder();
    this.texts = new SharedTexts();
    return tree;
  }
}
