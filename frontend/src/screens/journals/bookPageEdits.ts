// The book creator's edits of its pages: the selected page's text and
// title, a page added after one or deleted, and the days of a journal (a day
// chosen selects its page; writing a day makes its page when it has none).
import { addPageAfter, deletePage, withText } from "./bookPages";
import { insertEntryForDay, isJournalMethod, type Page, type PagesAt } from "./journalEntries";

export interface PageEditParts {
  /** The pages, the selected one's index and the template, as they are now. */
  now(): { pages: Page[]; selected: number; templateId: string };
  /** The pages changed by the person: shown with the page at the index selected. */
  changed(at: PagesAt): void;
  setSelected(index: number): void;
  setDateField(key: string): void;
}

export function pageEdits({ now, changed, setSelected, setDateField }: PageEditParts) {
  const editText = (content: string) => {
    const { pages, selected } = now();
    if (!pages[selected]) return;
    changed({ pages: pages.map((p, i) => (i === selected ? withText(p, content) : p)), index: selected });
  };

  const rename = (title: string) => {
    const { pages, selected } = now();
    if (!pages[selected]) return;
    changed({ pages: pages.map((p, i) => (i === selected ? { ...p, title } : p)), index: selected });
  };

  const addAfter = (index: number) => changed(addPageAfter(now().pages, index));
  const remove = (index: number) => changed(deletePage(now().pages, index, now().selected));

  const chooseDay = (key: string) => {
    setDateField(key);
    const at = now().pages.findIndex((p) => p.date === key);
    if (at >= 0) setSelected(at);
  };

  /** Selects the day's page, writing one first when the day has none. */
  const writeDay = (key: string) => {
    const { pages, templateId } = now();
    if (!isJournalMethod(templateId)) return;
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
