// Turns any stored or imported JSON value into a valid tree: every field's
// type is tested, links to records that are not there are dropped, and ids
// are only ever looked up in maps and sets, never as object keys.
import { refuse, succeed, type Outcome } from "./outcome";
import {
  emptyChildTypes,
  isFactKind,
  isPedigree,
  newId,
  newSource,
  nowStamp,
  type Confidence,
  type DatePlace,
  type FamilyTree,
  type FamilyType,
  type Sex,
  type TreeCitation,
  type TreeFact,
  type TreeFamily,
  type TreePerson,
  type TreeSource,
} from "./records";

export const NOT_A_TREE = "That file does not contain a family tree.";

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** An own member of the object: a key such as "__proto__" or "constructor" reads nothing inherited. */
function member(value: Loose, key: string): unknown {
  return Object.hasOwn(value, key) ? value[key] : undefined;
}

function text(value: Loose, key: string): string {
  const found = member(value, key);
  return typeof found === "string" ? found : "";
}

function list(value: Loose, key: string): unknown[] {
  const found = member(value, key);
  return Array.isArray(found) ? found : [];
}

function datePlace(value: Loose, key: string): DatePlace {
  const found = member(value, key);
  return isObject(found)
    ? { date: text(found, "date").trim(), place: text(found, "place").trim() }
    : { date: "", place: "" };
}

/**
 * A photo is kept only as an inline Base64 image: any other address (a web
 * address, a script, a local file) would make the page reach out or run it.
 */
const PHOTO = /^data:image\/[a-z0-9.+-]+;base64,[a-z0-9+/]*={0,2}$/i;

export function safePhoto(photo: string): string {
  return PHOTO.test(photo) ? photo : "";
}

const SEXES = new Set(["M", "F", "X"]);

/** `progress`, when given, hears how many of the listed people have been read. */
export function normaliseTree(
  value: unknown,
  fallbackName = "Family tree",
  progress?: (read: number, total: number) => void,
): Outcome<FamilyTree> {
  if (!isObject(value)) return refuse(NOT_A_TREE);

  const sources: TreeSource[] = [];
  const sourceIds = new Set<string>();
  for (const raw of list(value, "sources")) {
    if (!isObject(raw)) continue;
    const id = text(raw, "id") || newId("s");
    if (sourceIds.has(id)) continue;
    sourceIds.add(id);
    const source = newSource({
      title: text(raw, "title"),
      author: text(raw, "author"),
      publication: text(raw, "publication"),
      url: text(raw, "url"),
      note: text(raw, "note"),
    });
    sources.push({ ...source, id });
  }

  const citations = (raw: Loose): TreeCitation[] => {
    const kept: TreeCitation[] = [];
    for (const element of list(raw, "citations")) {
      if (!isObject(element)) continue;
      const sourceId = text(element, "sourceId");
      if (!sourceIds.has(sourceId)) continue;
      const confidence = text(element, "confidence");
      kept.push({
        sourceId,
        page: text(element, "page"),
        confidence: (confidence === "low" || confidence === "high" ? confidence : "normal") as Confidence,
      });
    }
    return kept;
  };

  const people: TreePerson[] = [];
  const personIds = new Set<string>();
  const listed = list(value, "people");
  let read = 0;
  for (const raw of listed) {
    progress?.((read += 1), listed.length);
    if (!isObject(raw)) continue;
    const id = text(raw, "id") || newId("p");
    if (personIds.has(id)) continue;
    personIds.add(id);
    const sexText = member(raw, "sex");
    const sex = (typeof sexText === "string" ? sexText : "U").toUpperCase();
    const death = datePlace(raw, "death");
    const living = member(raw, "living");
    const events: TreeFact[] = [];
    for (const fact of list(raw, "events")) {
      if (!isObject(fact)) continue;
      const type = text(fact, "type");
      events.push({
        id: text(fact, "id") || newId("e"),
        type: isFactKind(type) ? type : "other",
        label: text(fact, "label"),
        date: text(fact, "date"),
        place: text(fact, "place"),
        note: text(fact, "note"),
        citations: citations(fact),
      });
    }
    people.push({
      id,
      given: text(raw, "given").trim(),
      middle: text(raw, "middle").trim(),
      surname: text(raw, "surname").trim(),
      maiden: text(raw, "maiden").trim(),
      nickname: text(raw, "nickname").trim(),
      suffix: text(raw, "suffix").trim(),
      sex: (SEXES.has(sex) ? sex : "U") as Sex,
      birth: datePlace(raw, "birth"),
      death,
      occupation: text(raw, "occupation").trim(),
      notes: text(raw, "notes"),
      photo: safePhoto(text(raw, "photo")),
      living: typeof living === "boolean" ? living : death.date === "",
      tags: list(raw, "tags").filter((tag): tag is string => typeof tag === "string" && tag !== ""),
      events,
      citations: citations(raw),
    });
  }

  const families: TreeFamily[] = [];
  const familyIds = new Set<string>();
  for (const raw of list(value, "families")) {
    if (!isObject(raw)) continue;
    const partners = [
      ...new Set(list(raw, "partners").filter((id): id is string => typeof id === "string" && personIds.has(id))),
    ].slice(0, 2);
    const children = [
      ...new Set(list(raw, "children").filter((id): id is string => typeof id === "string" && personIds.has(id))),
    ].filter((id) => !partners.includes(id));
    const childTypes = emptyChildTypes();
    const types = member(raw, "childTypes");
    if (isObject(types)) {
      for (const child of children) {
        const pedigree = Object.hasOwn(types, child) ? types[child] : undefined;
        if (typeof pedigree === "string" && isPedigree(pedigree)) childTypes[child] = pedigree;
      }
    }
    const type = text(raw, "type");
    // A repeated family id would make two families answer to one: the later one gets an id of its own.
    let id = text(raw, "id");
    if (id === "" || familyIds.has(id)) id = newId("f");
    familyIds.add(id);
    families.push({
      id,
      partners,
      children,
      childTypes,
      type: (type === "marriage" || type === "partnership" ? type : "unknown") as FamilyType,
      marriage: datePlace(raw, "marriage"),
      divorce: datePlace(raw, "divorce"),
      notes: text(raw, "notes"),
      citations: citations(raw),
    });
  }

  const rootText = text(value, "rootId");
  const createdAt = text(value, "createdAt") || nowStamp();
  return succeed({
    id: text(value, "id") || newId("tree"),
    name: text(value, "name").trim() || fallbackName,
    people,
    families,
    sources,
    rootId: personIds.has(rootText) ? rootText : (people[0]?.id ?? null),
    createdAt,
    updatedAt: text(value, "updatedAt") || createdAt,
  });
}
