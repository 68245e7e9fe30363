// What loading a profile's trees finds, and what it must write: the trees of
// the profile's database; else those of the earlier form in local storage
// (the profile's own text, else the bare key's), moved over once; else a
// fresh "My family". Records that cannot be read are moved aside, never
// dropped. Pure: the trees' worker reads and writes, this decides.
import { normaliseTree } from "./normaliseTree";
import { newTree, type FamilyTree } from "./records";
import type { StoredRecords, TreeChange } from "./treeDatabase";
import { openTreeId, parseStoredText } from "./treeStorage";

/** The texts of the earlier form: the profile's own key and the bare key, null where there is none. */
export interface LegacyTexts {
  profile: string | null;
  bare: string | null;
}

export type LegacySource = keyof LegacyTexts;

export interface LoadPlan {
  trees: FamilyTree[];
  activeId: string | null;
  /** What to store before the trees count as loaded; none when the database holds them already as they are. */
  write: TreeChange | null;
  /** The local-storage text the trees came from: removed once the write is confirmed. */
  movedFrom: LegacySource | null;
  /** The local-storage texts that could not be read whole: kept under their side keys. */
  unreadable: LegacySource[];
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The stored order record, when it has its form. */
function orderOf(state: unknown): { order: string[]; activeId: string | null } | null {
  if (!isObject(state) || !Array.isArray(state.order) || !state.order.every((id) => typeof id === "string"))
    return null;
  return { order: state.order as string[], activeId: typeof state.activeId === "string" ? state.activeId : null };
}

/** The id of the tree a stored order record opens (its open tree, else its first), or null without one. */
export function openRecordId(state: unknown): string | null {
  const stored = orderOf(state);
  if (!stored) return null;
  return stored.activeId !== null && stored.order.includes(stored.activeId)
    ? stored.activeId
    : (stored.order[0] ?? null);
}

/** Everything of the database as it came: a state record that cannot be read keeps its trees aside with it. */
function allAside(records: StoredRecords): unknown[] {
  return records.state === undefined
    ? []
    : [{ state: records.state }, ...[...records.trees.values()].map((tree) => ({ tree }))];
}

function fromDatabase(records: StoredRecords): LoadPlan | null {
  const stored = orderOf(records.state);
  if (!stored) return null;
  const trees: FamilyTree[] = [];
  const remove: string[] = [];
  const keepAside: unknown[] = [];
  for (const id of stored.order) {
    const record = records.trees.get(id);
    if (record === undefined) continue;
    const tree = normaliseTree(record, "Family tree");
    if (tree.ok && tree.value.id === id) trees.push(tree.value);
    else {
      keepAside.push({ tree: record });
      remove.push(id);
    }
  }
  // A tree record that the order does not name is an import that never finished: its tree was never shown.
  const named = new Set(stored.order);
  for (const id of records.trees.keys()) if (!named.has(id)) remove.push(id);
  const activeId = openTreeId(trees, stored.activeId);
  const write =
    remove.length > 0 ? { order: trees.map((tree) => tree.id), activeId, put: [], remove, keepAside } : null;
  return { trees, activeId, write, movedFrom: null, unreadable: [] };
}

export function loadPlan(records: StoredRecords, legacy: LegacyTexts): LoadPlan {
  const own = fromDatabase(records);
  if (own) return own;
  const keepAside = allAside(records);
  const remove = [...records.trees.keys()];
  const unreadable: LegacySource[] = [];
  const store = (trees: FamilyTree[], activeId: string | null, movedFrom: LegacySource | null): LoadPlan => ({
    trees,
    activeId,
    write: { order: trees.map((tree) => tree.id), activeId, put: trees, remove, keepAside },
    movedFrom,
    unreadable,
  });
  for (const source of ["profile", "bare"] as const) {
    const text = legacy[source];
    if (text === null) continue;
    const parsed = parseStoredText(text);
    if (!parsed || parsed.skipped) unreadable.push(source);
    // The profile's own value counts even when it holds no tree; the bare key's only with one.
    if (parsed && (source === "profile" || parsed.trees.length > 0))
      return store(parsed.trees, parsed.activeId, source);
  }
  const first = newTree("My family");
  return store([first], first.id, null);
}
