// The book creator's hook: a store of its own for the visit (bookCreatorStore.ts)
// and what the screen shows from it.
import { useEffect, useMemo, useState } from "react";
import { useStore } from "zustand";
import { totalWords } from "./bookPages";
import { createBookCreatorStore } from "./bookCreatorStore";
import { isJournalMethod, type Page } from "./journalEntries";

export { OPEN_QUESTION, REPLACE_QUESTION, type BookView } from "./bookCreatorStore";

export function useBookCreator() {
  const [store] = useState(createBookCreatorStore);
  const book = useStore(store);
  const { pages, selected, templateId } = book;

  useEffect(() => {
    void store.getState().loadJournals();
  }, [store]);

  const words = useMemo(() => totalWords(pages), [pages]);
  return {
    ...book,
    journalMode: isJournalMethod(templateId),
    selectedPage: pages[selected] as Page | undefined,
    words,
  };
}

export type BookCreator = ReturnType<typeof useBookCreator>;
