// A tree handed from the trees' worker to the page in parts. One message with
// tens of thousands of people is read back on the page's thread in one go,
// long enough to stop the page; parts of a thousand records each are read one
// task at a time, with the page drawing in between.
import { copyChildTypes, type FamilyTree, type TreeFamily, type TreePerson } from "./records";
import { TreeIndexBuilder } from "./relations";

/** How many people or families one part carries. */
export const PART_SIZE = 1000;

export type TreePart =
  | { kind: "people"; records: TreePerson[] }
  | { kind: "families"; records: TreeFamily[] }
  /** The tree's other fields; the parts sent before it are its people and families. */
  | { kind: "tree"; rest: Omit<FamilyTree, "people" | "families"> };

/** The parts of one tree, in the order they are sent. */
export function* treeParts(tree: FamilyTree): Generator<TreePart> {
  const { people, families, ...rest } = tree;
  for (let at = 0; at < people.length; at += PART_SIZE) yield { kind: "people", records: people.slice(at, at + PART_SIZE) };
  for (let at = 0; at < families.length; at += PART_SIZE) yield { kind: "families", records: families.slice(at, at + PART_SIZE) };
  yield { kind: "tree", rest };
}

/**
 * Puts trees together from their parts. A value copied between threads gives
 * each child-to-pedigree map a prototype again, so each is made anew. The
 * tree's index of relations is made part by part too.
 */
export class TreeAssembler {
  private people: TreePerson[] = [];
  private families: TreeFamily[] = [];
  private index = new TreeIndexBuilder();

  /** How many people of the tree being put together have come so far. */
  get peopleSoFar(): number {
    return this.people.length;
  }

  /** The whole tree once its last part came, else null. */
  add(part: TreePart): FamilyTree | null {
    if (part.kind === "people") {
      for (const person of part.records) this.people.push(person);
      this.index.addPeople(part.records);
      return null;
    }
    if (part.kind === "families") {
      const families = part.records.map((family) => ({ ...family, childTypes: copyChildTypes(family.childTypes) }));
      for (const family of families) this.families.push(family);
      this.index.addFamilies(families);
      return null;
    }
    const tree: FamilyTree = { ...part.rest, people: this.people, families: this.families };
    this.index.finish(tree);
    this.people = [];
    this.families = [];
    this.index = new TreeIndexBuilder();
    return tree;
  }
}
