// Small trees with fixed ids for the tests: people, families and sources
// with only the fields a case cares about given.
import {
  emptyChildTypes,
  type FamilyTree,
  type Pedigree,
  type TreeFamily,
  type TreePerson,
  type TreeSource,
} from "../familyTree/records";

export function person(id: string, fields: Partial<TreePerson> = {}): TreePerson {
  return {
    id,
    given: "",
    middle: "",
    surname: "",
    maiden: "",
    nickname: "",
    suffix: "",
    sex: "U",
    birth: { date: "", place: "" },
    death: { date: "", place: "" },
    occupation: "",
    notes: "",
    photo: "",
    living: true,
    tags: [],
    events: [],
    citations: [],
    ...fields,
  };
}

export function family(
  id: string,
  partners: string[],
  children: string[] = [],
  fields: Partial<Omit<TreeFamily, "childTypes">> & { childTypes?: Record<string, Pedigree> } = {},
): TreeFamily {
  const { childTypes: pedigrees, ...rest } = fields;
  const childTypes = emptyChildTypes();
  Object.assign(childTypes, pedigrees ?? {});
  return {
    id,
    partners,
    children,
    childTypes,
    type: "unknown",
    marriage: { date: "", place: "" },
    divorce: { date: "", place: "" },
    notes: "",
    citations: [],
    ...rest,
  };
}

export function source(id: string, fields: Partial<TreeSource> = {}): TreeSource {
  return { id, title: "", author: "", publication: "", url: "", note: "", ...fields };
}

export function treeOf(
  people: TreePerson[],
  families: TreeFamily[] = [],
  sources: TreeSource[] = [],
  fields: Partial<FamilyTree> = {},
): FamilyTree {
  return {
    id: "tree_test",
    name: "Test family",
    people,
    families,
    sources,
    rootId: people[0]?.id ?? null,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    ...fields,
  };
}

/**
 * Three generations: grandparents Gus and Gwen; their children Alan (who is
 * partnered with Beth) and Ada; Alan and Beth's children Cal and Cora.
 */
export function threeGenerations(): FamilyTree {
  return treeOf(
    [
      person("alan", { given: "Alan", surname: "Smith", sex: "M" }),
      person("beth", { given: "Beth", surname: "Jones", sex: "F" }),
      person("cal", { given: "Cal", surname: "Smith", sex: "M" }),
      person("cora", { given: "Cora", surname: "Smith", sex: "F" }),
      person("gwen", { given: "Gwen", surname: "Smith", sex: "F" }),
      person("gus", { given: "Gus", surname: "Smith", sex: "M" }),
      person("ada", { given: "Ada", surname: "Smith", sex: "F" }),
    ],
    [family("f_ab", ["alan", "beth"], ["cal", "cora"]), family("f_g", ["gwen", "gus"], ["alan", "ada"])],
  );
}
