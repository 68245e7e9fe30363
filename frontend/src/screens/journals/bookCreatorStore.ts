// The book creator's state and what the person can do with it, in one store
// for each visit of the screen; only what is saved reaches a note. The date
// field follows the selected page (today for an undated one) whenever the
// selection or the selected page's date changes.
import { createStore, type StoreApi } from "zustand";
import { scaffoldOutline } from "./bookOutlines";
import { pageEdits } from "./bookPageEdits";
import { DEFAULT_BOOK_SETTINGS, type BookSettings } from "./bookSettings";
import { listJournals, readJournal, writeBook, type JournalNote } from "./bookStorage";
import { dayKey, ensureTodayPage, isJournalMethod, scaffoldJournal, type Page, type PagesAt } from "./journalEntries";

export type BookView = "overview" | "chapters" | "templates" | "formatting" | "preview";

export const REPLACE_QUESTION = "This replaces the pages you have already written. Continue?";
export const OPEN_QUESTION = "Opening this journal replaces the pages currently in the editor. Continue?";

const firstDatedOrFirst = (pages: readonly Page[]) =>
  Math.max(
    0,
    pages.findIndex((p) => p.date !== undefined),
  );

export interface BookCreatorState {
  view: BookView;
  templateId: string;
  pages: Page[];
  selected: number;
  /** The note the book is saved into: set the moment a save creates it. */
  noteId: string | null;
  /** Whether the person wrote in the pages since they were filled from a template. */
  written: boolean;
  saving: boolean;
  settings: BookSettings;
  journals: JournalNote[];
  dateField: string;
}

export interface BookCreatorActions {
  loadJournals(): Promise<void>;
  setView(view: BookView): void;
  setSelected(index: number): void;
  setSettings(change: (settings: BookSettings) => BookSettings): void;
  /** Fills the pages from a template; false when the person keeps what they wrote. */
  scaffoldPages(id?: string): boolean;
  chooseTemplate(id: string): void;
  editText(content: string): void;
  rename(title: string): void;
  addAfter(index: number): void;
  remove(index: number): void;
  chooseDay(key: string): void;
  /** Selects the day's page, writing one first when the day has none. */
  writeDay(key: string): void;
  openJournal(id: string): Promise<void>;
  save(): Promise<void>;
}

export type BookCreatorStore = BookCreatorState & BookCreatorActions;

type Set = StoreApi<BookCreatorStore>["setState"];
type Get = StoreApi<BookCreatorStore>["getState"];

/** The pages and selection, with the date field reset when the selected page is another or has another date. */
function placed(before: BookCreatorState, { pages, index }: PagesAt): Partial<BookCreatorState> {
  const date = pages[index]?.date;
  const moved = index !== before.selected || date !== before.pages[before.selected]?.date;
  return moved ? { pages, selected: index, dateField: date ?? dayKey(new Date()) } : { pages, selected: index };
}

function bookCreatorActions(set: Set, get: Get): BookCreatorActions {
  const place = (at: PagesAt) => set((book) => placed(book, at));
  const select = (index: number) => set((book) => placed(book, { pages: book.pages, index }));
  const changed = (at: PagesAt) => {
    place(at);
    set({ written: true });
  };

  const loadJournals = async () => {
    try {
      set({ journals: await listJournals() });
    } catch (failure) {
      console.error("Failed to list journals:", failure);
    }
  };

  const scaffoldPages = (id: string = get().templateId): boolean => {
    if (get().written && !window.confirm(REPLACE_QUESTION)) return false;
    const next = isJournalMethod(id) ? scaffoldJournal(id) : scaffoldOutline(id);
    set({ written: false });
    place({ pages: next, index: firstDatedOrFirst(next) });
    return true;
  };

  return {
    loadJournals,
    setView: (view) => set({ view }),
    setSelected: select,
    setSettings: (change) => set((book) => ({ settings: change(book.settings) })),
    scaffoldPages,

    chooseTemplate(id) {
      if (get().noteId !== null || scaffoldPages(id)) set({ templateId: id, view: "chapters" });
    },

    ...pageEdits({ now: get, changed, setSelected: select, setDateField: (dateField) => set({ dateField }) }),

    async openJournal(id) {
      if (get().written && !window.confirm(OPEN_QUESTION)) return;
      try {
        const stored = await readJournal(id);
        const method = isJournalMethod(stored.templateId) ? (stored.templateId as string) : get().templateId;
        const at = ensureTodayPage(stored.pages, method);
        set((book) => ({ written: true, templateId: method, settings: { ...book.settings, title: stored.title } }));
        place(at);
        set({ noteId: id, view: "chapters" });
      } catch (failure) {
        console.error("Failed to open journal:", failure);
        window.alert("Failed to open that journal");
      }
    },

    async save() {
      const { settings, templateId, pages, noteId } = get();
      if (settings.title.trim() === "") {
        window.alert("Please enter a book title");
        return;
      }
      set({ saving: true });
      try {
        const { created } = await writeBook(
          { noteId, title: settings.title, templateId: isJournalMethod(templateId) ? templateId : "", pages },
          (made) => set({ noteId: made }),
        );
        await loadJournals();
        window.alert(created ? "Book saved successfully!" : "Book updated successfully!");
      } catch (failure) {
        console.error("Failed to save book:", failure);
        window.alert("Failed to save book");
      } finally {
        set({ saving: false });
      }
    },
  };
}

export function createBookCreatorStore(): StoreApi<BookCreatorStore> {
  return createStore<BookCreatorStore>()((set, get) => ({
    view: "overview",
    templateId: "novel",
    pages: [],
    selected: 0,
    noteId: null,
    written: false,
    saving: false,
    settings: DEFAULT_BOOK_SETTINGS,
    journals: [],
    dateField: dayKey(new Date()),
    ...bookCreatorActions(set, get),
  }));
}
