// The book creator's state and what the person can do with it. Everything
// here lives while the screen is shown; only what is saved reaches a note.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { invoke } from "../../backend/invoke";
import { scaffoldOutline } from "./bookOutlines";
import { totalWords } from "./bookPages";
import { DEFAULT_BOOK_SETTINGS, type BookSettings } from "./bookSettings";
import { listJournals, readJournal, writeBook, type JournalNote } from "./bookStorage";
import { pageEdits } from "./bookPageEdits";
import { dayKey, ensureTodayPage, isJournalMethod, scaffoldJournal, type Page, type PagesAt } from "./journalEntries";

export type BookView = "overview" | "chapters" | "templates" | "formatting" | "preview";

export const REPLACE_QUESTION = "This replaces the pages you have already written. Continue?";
export const OPEN_QUESTION = "Opening this journal replaces the pages currently in the editor. Continue?";

const firstDatedOrFirst = (pages: readonly Page[]) => Math.max(0, pages.findIndex((p) => p.date !== undefined));

export function useBookCreator() {
  const [view, setView] = useState<BookView>("overview");
  const [templateId, setTemplateId] = useState("novel");
  const [pages, setPages] = useState<Page[]>([]);
  const [selected, setSelected] = useState(0);
  const [noteId, setNoteId] = useState<string | null>(null);
  // The bound note as the running save sees it: set the moment a note is created.
  const noteIdRef = useRef<string | null>(null);
  const [written, setWritten] = useState(false);
  const [saving, setSaving] = useState(false);
  const [settings, setSettings] = useState<BookSettings>(DEFAULT_BOOK_SETTINGS);
  const [journals, setJournals] = useState<JournalNote[]>([]);
  const [dateField, setDateField] = useState(() => dayKey(new Date()));

  const journalMode = isJournalMethod(templateId);
  const words = useMemo(() => totalWords(pages), [pages]);
  const selectedPage = pages[selected] as Page | undefined;

  const bind = (id: string) => {
    noteIdRef.current = id;
    setNoteId(id);
  };

  const loadJournals = useCallback(async () => {
    try {
      setJournals(await listJournals(invoke));
    } catch (failure) {
      console.error("Failed to list journals:", failure);
    }
  }, []);

  useEffect(() => {
    void loadJournals();
  }, [loadJournals]);

  // The date field follows the selected page (today for an undated one).
  const selectedDate = selectedPage?.date;
  useEffect(() => {
    setDateField(selectedDate ?? dayKey(new Date()));
  }, [selectedDate, selected]);

  const place = ({ pages: next, index }: PagesAt) => {
    setPages(next);
    setSelected(index);
  };

  const changed = (at: PagesAt) => {
    place(at);
    setWritten(true);
  };

  /** Fills the pages from a template; false when the person keeps what they wrote. */
  const scaffoldPages = (id: string = templateId): boolean => {
    if (written && !window.confirm(REPLACE_QUESTION)) return false;
    const next = isJournalMethod(id) ? scaffoldJournal(id) : scaffoldOutline(id);
    setWritten(false);
    place({ pages: next, index: firstDatedOrFirst(next) });
    return true;
  };

  const chooseTemplate = (id: string) => {
    if (noteIdRef.current !== null || scaffoldPages(id)) {
      setTemplateId(id);
      setView("chapters");
    }
  };
  const edits = pageEdits({ pages, selected, selectedPage, journalMode, templateId, changed, setSelected, setDateField });

  const openJournal = async (id: string) => {
    if (written && !window.confirm(OPEN_QUESTION)) return;
    try {
      const stored = await readJournal(invoke, id);
      const method = isJournalMethod(stored.templateId) ? (stored.templateId as string) : templateId;
      const at = ensureTodayPage(stored.pages, method);
      setWritten(true);
      setTemplateId(method);
      setSettings((s) => ({ ...s, title: stored.title }));
      place(at);
      bind(id);
      setView("chapters");
    } catch (failure) {
      console.error("Failed to open journal:", failure);
      window.alert("Failed to open that journal");
    }
  };

  const save = async () => {
    if (settings.title.trim() === "") {
      window.alert("Please enter a book title");
      return;
    }
    setSaving(true);
    try {
      const { created } = await writeBook(
        invoke,
        { noteId: noteIdRef.current, title: settings.title, templateId: journalMode ? templateId : "", pages },
        bind,
      );
      await loadJournals();
      window.alert(created ? "Book saved successfully!" : "Book updated successfully!");
    } catch (failure) {
      console.error("Failed to save book:", failure);
      window.alert("Failed to save book");
    } finally {
      setSaving(false);
    }
  };

  return {
    view,
    setView,
    templateId,
    journalMode,
    pages,
    selected,
    selectedPage,
    setSelected,
    noteId,
    saving,
    settings,
    setSettings,
    journals,
    dateField,
    words,
    scaffoldPages,
    chooseTemplate,
    ...edits,
    openJournal,
    save,
  };
}

export type BookCreator = ReturnType<typeof useBookCreator>;
