// The one locale-aware text comparison of the family-tree lists. A collator
// made once compares far faster than localeCompare on every pair, which
// matters when tens of thousands of people are sorted.
import { runWhole, sortSteps, type Steps } from "../webView/slicedWork";

const collator = new Intl.Collator();

export function compareText(a: string, b: string): number {
  return collator.compare(a, b);
}

/**
 * The place of each distinct text in locale order (texts that compare equal
 * share a place), so that a long list is sorted by numbers: each distinct
 * text is compared a few times instead of each pair of entries.
 */
export function textRanks(texts: Iterable<string>): Map<string, number> {
  return runWhole(textRankSteps(texts));
}

/** textRanks in steps, for a list long enough to be worked out between frames. */
export function* textRankSteps(texts: Iterable<string>): Steps<Map<string, number>> {
  const distinct = yield* sortSteps([...new Set(texts)], compareText);
  const ranks = new Map<string, number>();
  let rank = 0;
  distinct.forEach((text, at) => {
    if (at > 0 && compareText(distinct[at - 1]!, text) !== 0) rank += 1;
    ranks.set(text, rank);
  });
  return ranks;
}
