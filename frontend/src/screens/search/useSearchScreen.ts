// The search page's state: the query and its mode, the quiet searches that
// follow it (by wording through the note search, by meaning through the
// semantic index, asked again when the index changes), and the saved searches.
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import { semanticClient } from "../../backend/clients/semanticClient";
import { notePath } from "../../text/notePath";
import type { SavedSearch, SearchHit, SemanticHit } from "../../backend/records";
import { useScreenField } from "../../ui/screenFocus";
import { semanticQueryText } from "../../ui/semantic/semanticText";
import { highlightTerms } from "./highlight";
import { withChip } from "./operatorChips";
import { useQuietSearch } from "./useQuietSearch";
import { parseViewQuery } from "./viewQuery";

const semanticCalls = semanticClient();

export const TEXT_SEARCH_DELAY_MS = 220;
export const SEMANTIC_SEARCH_DELAY_MS = 400;
export const SEMANTIC_SEARCH_LIMIT = 12;

export type Mode = "text" | "meaning";

const byName = (a: SavedSearch, b: SavedSearch) => a.name.localeCompare(b.name);

export type SearchScreenState = ReturnType<typeof useSearchScreen>;

export function useSearchScreen() {
  const navigate = useNavigate();
  const documents = useDocumentStore((s) => s.documents);
  const folders = useDocumentStore((s) => s.folders);
  const [query, setQuery] = useState("");
  const [mode, setMode] = useState<Mode>("text");
  const [savedSearches, setSavedSearches] = useState<SavedSearch[]>([]);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [statusTick, setStatusTick] = useState(0);
  const box = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const store = useDocumentStore.getState();
    void store.loadDocuments();
    void store.loadFolders();
    void store.loadSavedSearches().then(setSavedSearches);
  }, []);
  useScreenField(box);

  const spec = useMemo(() => parseViewQuery(query), [query]);
  const text = spec.text.trim();
  const searchNotes = useCallback((q: string) => useDocumentStore.getState().searchNotes(q), []);
  const textSearch = useQuietSearch<SearchHit>(text, mode === "text", TEXT_SEARCH_DELAY_MS, searchNotes);
  const askByMeaning = useCallback((q: string) => semanticCalls.search(q, SEMANTIC_SEARCH_LIMIT), []);
  const meaning = useQuietSearch<SemanticHit>(
    semanticQueryText(query),
    mode === "meaning",
    SEMANTIC_SEARCH_DELAY_MS,
    askByMeaning,
    statusTick,
  );
  const searching = mode === "text" ? textSearch.searching : meaning.searching;

  const folderNames = useMemo(() => new Map(folders.map((f) => [f.id, f.name])), [folders]);
  const terms = useMemo(() => highlightTerms(spec.text), [spec.text]);
  const matchIds = useMemo(() => (text ? new Set(textSearch.hits.map((h) => h.id)) : null), [text, textSearch.hits]);
  const open = (id: string) => navigate(notePath(id));
  const onStatus = useCallback(() => setStatusTick((tick) => tick + 1), []);

  const save = async () => {
    const name = window.prompt("Name this search (for example: Work due this week)");
    if (name === null || !name.trim()) return;
    try {
      const saved = await useDocumentStore.getState().saveSearch(name, query);
      setSavedSearches((list) => [...list, saved].sort(byName));
      setSaveError(null);
    } catch (failure) {
      setSaveError(errorText(failure));
    }
  };

  const remove = async (id: string) => {
    await useDocumentStore.getState().deleteSavedSearch(id);
    setSavedSearches((list) => list.filter((s) => s.id !== id));
  };

  const addChip = (insert: string) => {
    setQuery((q) => withChip(q, insert));
    box.current?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Escape") setQuery("");
  };

  return {
    documents,
    query,
    setQuery,
    mode,
    setMode,
    savedSearches,
    saveError,
    box,
    spec,
    textSearch,
    meaning,
    searching,
    folderNames,
    terms,
    matchIds,
    open,
    onStatus,
    save,
    remove,
    addChip,
    onKeyDown,
  };
}
