// Moving along a row of tabs by keyboard: ArrowLeft and ArrowRight go round
// the row, Home and End go to its ends; other keys move nothing.

export function tabAfterKey<T>(tabs: readonly T[], current: T, key: string): T | null {
  const at = tabs.indexOf(current);
  if (tabs.length === 0 || at < 0) return null;
  switch (key) {
    case "ArrowRight":
      return tabs[(at + 1) % tabs.length]!;
    case "ArrowLeft":
      return tabs[(at - 1 + tabs.length) % tabs.length]!;
    case "Home":
      return tabs[0]!;
    case "End":
      return tabs[tabs.length - 1]!;
    default:
      return null;
  }
}

/** The ids that join a tab and its panel. */
export const tabId = (strip: string, id: string) => `${strip}-tab-${id}`;
export const panelId = (strip: string, id: string) => `${strip}-panel-${id}`;
