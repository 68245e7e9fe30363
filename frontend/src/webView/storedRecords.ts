// JSON records of the page in the web view's local storage. Storage that
// cannot be used is ignored: the page works on, keeping nothing. A record
// that cannot be read is first kept under a side key, so that the defaults
// written over it later do not lose it.

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export const unreadableKey = (key: string) => `${key}.unreadable`;

/**
 * The stored JSON value, read by `accept` (which answers null for a value of
 * the wrong shape); null when nothing is stored or it cannot be read.
 */
export function readStoredRecord<T>(key: string, accept: (value: unknown) => T | null): T | null {
  const store = storage();
  let text: string | null = null;
  try {
    text = store?.getItem(key) ?? null;
  } catch {
    return null;
  }
  if (text === null) return null;
  let accepted: T | null = null;
  try {
    accepted = accept(JSON.parse(text));
  } catch {
    accepted = null;
  }
  if (accepted === null) {
    try {
      store?.setItem(unreadableKey(key), text);
    } catch {
      // Kept nowhere: the storage is full or refused.
    }
  }
  return accepted;
}

export function writeStoredRecord(key: string, value: unknown): void {
  try {
    storage()?.setItem(key, JSON.stringify(value));
  } catch {
    // Full or refused storage keeps nothing; the open screen works on.
  }
}
