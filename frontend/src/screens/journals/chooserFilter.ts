// Which journal methods and book outlines (those given) the chooser shows for a search text
// and a chosen benefit ("all" or a group name).
import { journalGroups, type JournalGroup } from "./journalGroups";
import { journalMethods, type JournalMethod } from "./journalMethods";

export const ALL_BENEFITS = "all";

export interface Outline {
  id: string;
  name: string;
  description: string;
}

export interface ChooserSections {
  groups: { group: JournalGroup; methods: JournalMethod[] }[];
  /** Empty when the outlines section is not shown. */
  outlines: Outline[];
}

const matches = (query: string) => (item: { name: string; description: string }) =>
  query === "" || item.name.toLowerCase().includes(query) || item.description.toLowerCase().includes(query);

export function chooserSections(search: string, benefit: string, outlines: readonly Outline[]): ChooserSections {
  const query = search.trim().toLowerCase();
  const fits = matches(query);
  const groups = journalGroups
    .filter((group) => benefit === ALL_BENEFITS || group.name === benefit)
    .map((group) => ({ group, methods: journalMethods.filter((m) => m.category === group.name && fits(m)) }))
    .filter((section) => section.methods.length > 0);
  return { groups, outlines: benefit === ALL_BENEFITS ? outlines.filter(fits) : [] };
}
