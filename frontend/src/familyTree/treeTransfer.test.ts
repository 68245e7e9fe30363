import { describe, expect, it } from "vitest";
import { createPerson, linkChild } from "./editOperations";
import { newTree, type FamilyTree } from "./records";
import { childrenOf, personById } from "./relations";
import { foundPeople, sortPeople } from "./search";
import { value } from "../testKit/testOutcomes";
import { PART_SIZE, TreeAssembler, treeParts } from "./treeTransfer";

function treeOf(count: number): FamilyTree {
  let tree = newTree("Parts");
  for (let n = 0; n < count; n += 1) tree = value(createPerson(tree, { given: `P${n}` })).tree;
  return value(linkChild(tree, tree.people[0]!.id, tree.people[count - 1]!.id));
}

describe("a tree handed over in parts", () => {
  it.each([2, PART_SIZE, PART_SIZE + 1, 2 * PART_SIZE + 5])("comes back whole, indexed, from %i people", (count) => {
    const tree = treeOf(count);
    const parts = [...treeParts(structuredClone(tree))];
    expect(parts).toHaveLength(Math.ceil(count / PART_SIZE) + 1 + 1);
    const assembler = new TreeAssembler();
    const wholes = parts.map((part) => assembler.add(part));
    const whole = wholes.at(-1)!;
    expect(wholes.slice(0, -1).every((w) => w === null)).toBe(true);
    expect(JSON.parse(JSON.stringify(whole))).toEqual(JSON.parse(JSON.stringify(tree)));
    expect(Object.getPrototypeOf(whole.families[0]!.childTypes)).toBeNull();
    expect(personById(whole, tree.people[count - 1]!.id)).toBe(whole.people[count - 1]);
    expect(childrenOf(whole, tree.people[0]!.id).map((child) => child.personId)).toEqual([tree.people[count - 1]!.id]);
    expect(foundPeople(whole, "", "name")).toEqual(sortPeople(whole.people, "name"));
    expect(foundPeople(whole, "", "name")[0]).toBe(sortPeople(whole.people, "name")[0]);
  });
});
