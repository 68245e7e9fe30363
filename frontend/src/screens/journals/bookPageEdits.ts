// The book creator's edits of its pages: the selected page's text and
// title, a page added after one or deleted, and the days of a journal (a day
// chosen selects its page; writing a day makes its page when it has none).
import { addPageAfter, deletePage, withText } from "./bookPages";
import { insertEntryForDay, type Page, type PagesAt } from "./journalEntries";

export interface PageEditParts {
  pages: Page[];
  selected: number;
  selectedPage: Page | undefined;
  journalMode: boolean;
  templateId: string;
  /** The pages changed by the person: shown with the page at the index selected. */
  changed(at: PagesAt): void;
  setSelected(index: number): void;
  setDateField(key: string): void;
}

export function pageEdits({ pages, selected, selectedPage, journalMode, templateId, changed, setSelected, setDateField }: PageEditParts) {
  const editText = (content: string) => {
    if (!selectedPage) return;
    changed({ pages: pages.map((p, i) => (i === selected ? withText(p, content) : p)), index: selected });
  };

  const rename = (title: string) => {
    if (!selectedPage) return;
    changed({ pages: pages.map((p, i) => (i === selected ? { ...p, title } : p)), index: selected });
  };

  const addAfter = (index: number) => changed(addPageAfter(pages, index));
  const remove = (index: number) => changed(deletePage(pages, index, selected));

  const chooseDay = (key: string) => {
    setDateField(key);
    const at = pages.findIndex((p) => p.date === key);
    if (at >= 0) setSelected(at);
  };

  /** Selects the day's page, writing one first when the day has none. */
  const writeDay = (key: string) => {
    if (!journalMode) return;
    const existing = pages.findIndex((p) => p.date === key);
    if (existing >= 0) {
      setSelected(existing);
      return;
    }
    const at = insertEntryForDay(pages, key, templateId);
    if (at) changed(at);
  };

  return { editText, rename, addAfter, remove, chooseDay, writeDay };
}
