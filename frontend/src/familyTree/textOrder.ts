// The one locale-aware text comparison of the family-tree lists. A collator
// made once compares far faster than localeCompare on every pair, which
// matters when tens of thousands of people are sorted.
const collator = new Intl.Collator();

export function compareText(a: string, b: string): number {
  return collator.compare(a, b);
}
