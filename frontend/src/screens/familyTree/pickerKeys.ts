// Moving the choice of a long list box by keyboard, as a menu of options
// does: ArrowUp and ArrowDown step, PageUp and PageDown go a page, Home and
// End go to the ends, and letters typed in a row choose the next option that
// begins with them. Answers the index to choose, or null for a key that
// chooses nothing.

export interface PickerKey {
  key: string;
  /** The letters typed just before this one, still counting as one word. */
  typed: string;
}

export function optionAfterKey(
  labels: readonly string[],
  current: number,
  { key, typed }: PickerKey,
  page: number,
): number | null {
  const last = labels.length - 1;
  if (last < 0) return null;
  switch (key) {
    case "ArrowDown":
      return Math.min(last, current + 1);
    case "ArrowUp":
      return current < 0 ? 0 : Math.max(0, current - 1);
    case "PageDown":
      return Math.min(last, Math.max(0, current) + page);
    case "PageUp":
      return Math.max(0, current - page);
    case "Home":
      return 0;
    case "End":
      return last;
  }
  if ([...key].length !== 1 || key === " ") return null;
  // A new word starts looking after the current option; more letters of the same word may keep it.
  const word = (typed + key).toLocaleLowerCase();
  const from = typed === "" ? current + 1 : Math.max(0, current);
  for (let step = 0; step < labels.length; step += 1) {
    const at = (from + step) % labels.length;
    if (labels[at]!.toLocaleLowerCase().startsWith(word)) return at;
  }
  return null;
}
