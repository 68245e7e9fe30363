// The family trees in the web view's IndexedDB: one database per profile,
// named by the profile's storage key, one record per tree and one record of
// the trees' order and the open tree. IndexedDB holds far more than local
// storage's few megabytes, and a change writes only the trees it touched.
// Used on the page and in the trees' worker alike.
import type { FamilyTree } from "./records";

const VERSION = 1;
const TREES = "trees";
const STATE = "state";
/** Stored values that could not be read, kept before anything replaces them. */
const UNREADABLE = "unreadable";
const STATE_KEY = "open";

/** The order of a profile's trees and the open one. */
export interface TreeOrder {
  order: string[];
  activeId: string | null;
}

/** What one write changes: the order, the trees put and the trees removed. */
export interface TreeChange extends TreeOrder {
  put: FamilyTree[];
  remove: string[];
  /** Values that could not be read, moved aside in the same transaction. */
  keepAside?: unknown[];
}

/** What a profile's database holds, as stored: `state` is undefined when nothing was ever written. */
export interface StoredRecords {
  state: unknown;
  trees: Map<string, unknown>;
}

const connections = new Map<string, Promise<IDBDatabase>>();

const failureOf = (error: unknown, fallback: string) => (error instanceof Error ? error : new Error(fallback));

/** The profile's database, opened once per thread. */
export function openTreeDatabase(owner: string): Promise<IDBDatabase> {
  let open = connections.get(owner);
  if (!open) {
    open = new Promise<IDBDatabase>((done, fail) => {
      if (typeof indexedDB === "undefined") {
        fail(new Error("IndexedDB is not available"));
        return;
      }
      const request = indexedDB.open(owner, VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        for (const store of [TREES, STATE]) if (!db.objectStoreNames.contains(store)) db.createObjectStore(store);
        if (!db.objectStoreNames.contains(UNREADABLE)) db.createObjectStore(UNREADABLE, { autoIncrement: true });
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another page that needs a newer form of the database gets it; this one opens again when next asked.
        db.onversionchange = () => {
          db.close();
          connections.delete(owner);
        };
        done(db);
      };
      request.onerror = () => fail(failureOf(request.error, "The family-tree database could not be opened"));
      request.onblocked = () => fail(new Error("The family-tree database is held by another window"));
    });
    connections.set(owner, open);
    open.catch(() => connections.delete(owner));
  }
  return open;
}

function finished(transaction: IDBTransaction): Promise<void> {
  return new Promise((done, fail) => {
    transaction.oncomplete = () => done();
    transaction.onabort = () => fail(failureOf(transaction.error, "The write was abandoned"));
    transaction.onerror = (event) => event.preventDefault();
  });
}

/** Everything stored for the profile. */
export async function readRecords(owner: string): Promise<StoredRecords> {
  const db = await openTreeDatabase(owner);
  const transaction = db.transaction([TREES, STATE], "readonly");
  const state = transaction.objectStore(STATE).get(STATE_KEY);
  const trees = new Map<string, unknown>();
  const cursor = transaction.objectStore(TREES).openCursor();
  cursor.onsuccess = () => {
    const at = cursor.result;
    if (!at) return;
    trees.set(String(at.key), at.value);
    at.continue();
  };
  await finished(transaction);
  return { state: state.result, trees };
}

/** The stored order record and the one tree record `pick` names from it, read alone and before anything else. */
export async function readOneTree(
  owner: string,
  pick: (state: unknown) => string | null,
): Promise<{ state: unknown; tree: unknown }> {
  const db = await openTreeDatabase(owner);
  const transaction = db.transaction([TREES, STATE], "readonly");
  const found: { state: unknown; tree: unknown } = { state: undefined, tree: undefined };
  const state = transaction.objectStore(STATE).get(STATE_KEY);
  state.onsuccess = () => {
    found.state = state.result;
    const id = pick(state.result);
    if (id === null) return;
    const tree = transaction.objectStore(TREES).get(id);
    tree.onsuccess = () => (found.tree = tree.result);
  };
  await finished(transaction);
  return found;
}

/**
 * Runs `write` in the transaction and waits for it to finish. A value that cannot be stored at
 * all (a clone failure) stops the transaction before it is sent. Rejects with the failure.
 */
async function writtenIn(transaction: IDBTransaction, write: () => void): Promise<void> {
  const done = finished(transaction);
  try {
    write();
  } catch (failure) {
    transaction.abort();
    await done.catch(() => undefined);
    throw failureOf(failure, "The write was refused");
  }
  await done;
}

/** Writes one change in one transaction: all of it is stored, or none. Rejects with the failure. */
export async function writeChange(owner: string, change: TreeChange): Promise<void> {
  const db = await openTreeDatabase(owner);
  const transaction = db.transaction([TREES, STATE, UNREADABLE], "readwrite");
  await writtenIn(transaction, () => {
    const trees = transaction.objectStore(TREES);
    for (const value of change.keepAside ?? []) transaction.objectStore(UNREADABLE).add(value);
    for (const id of change.remove) trees.delete(id);
    for (const tree of change.put) trees.put(tree, tree.id);
    const order: TreeOrder = { order: change.order, activeId: change.activeId };
    transaction.objectStore(STATE).put(order, STATE_KEY);
  });
}

/** Stores one tree's record alone; it counts once the order names it. Rejects with the failure. */
export async function putTree(owner: string, tree: FamilyTree): Promise<void> {
  const db = await openTreeDatabase(owner);
  const transaction = db.transaction(TREES, "readwrite");
  await writtenIn(transaction, () => transaction.objectStore(TREES).put(tree, tree.id));
}

/** The reads and writes the store's loading and importing need, whatever keeps the records. */
export interface RecordsDoor {
  readRecords(owner: string): Promise<StoredRecords>;
  writeChange(owner: string, change: TreeChange): Promise<void>;
  putTree(owner: string, tree: FamilyTree): Promise<void>;
}

export const indexedRecords: RecordsDoor = { readRecords, writeChange, putTree };
