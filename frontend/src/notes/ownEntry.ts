// Looks a key up among a table's own entries only: a block type read from the
// vault ("constructor", "__proto__") never finds something inherited.
export function ownEntry<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}
