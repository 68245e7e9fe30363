// The search page: one query box with two modes. "Exact wording" asks the
// back-end's note search (the page's own sort:, group: and show: operators
// never reach it and turn the results into a table); "By meaning" asks the
// semantic index. The side column holds the index panel and saved searches.
import { Loader2, Save, Search, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../shell/cn";
import { useDocumentStore } from "../../shell/documentStore";
import { errorText } from "../../shell/errorText";
import { IconButton } from "../../shell/IconButton";
import { semanticClient } from "../../shell/clients/semanticClient";
import { notePath } from "../../shell/notePath";
import type { SavedSearch, SearchHit, SemanticHit } from "../../shell/records";
import { SemanticIndexPanel } from "../semantic/SemanticIndexPanel";
import { SemanticResults } from "../semantic/SemanticResults";
import { semanticQueryText } from "../semantic/semanticText";
import { highlightTerms } from "./highlight";
import { HitList } from "./HitList";
import { searchOperatorChips, withChip } from "./operatorChips";
import { QueryViewTable } from "./QueryViewTable";
import { RecentNotes } from "./RecentNotes";
import { SavedSearches } from "./SavedSearches";
import { useQuietSearch } from "./useQuietSearch";
import { isViewQuery, parseViewQuery } from "./viewQuery";

export const TEXT_SEARCH_DELAY_MS = 220;
export const SEMANTIC_SEARCH_DELAY_MS = 400;
export const SEMANTIC_SEARCH_LIMIT = 12;

type Mode = "text" | "meaning";

const byName = (a: SavedSearch, b: SavedSearch) => a.name.localeCompare(b.name);

const semanticCalls = semanticClient();

export function SearchScreen() {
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
    box.current?.focus();
  }, []);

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

  let results;
  if (mode === "meaning") {
    results = <SemanticResults hits={meaning.hits} error={meaning.error} searching={searching} query={query} onOpen={open} />;
  } else if (isViewQuery(spec)) {
    results = (
      <QueryViewTable spec={spec} notes={documents} matchIds={matchIds} folderNames={folderNames} searching={searching} onOpen={open} />
    );
  } else if (query.trim()) {
    results = <HitList hits={textSearch.hits} query={query} terms={terms} searching={searching} folderNames={folderNames} onOpen={open} />;
  } else {
    results = <RecentNotes notes={documents} onOpen={open} />;
  }

  return (
    <div className="h-full overflow-auto p-6 lg:p-8">
      <header className="mb-4 flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold">Search</h1>
          <p className="text-sm text-muted-foreground">
            {mode === "text"
              ? "Titles, note text, tags and properties — ranked by relevance."
              : "Notes with the closest meaning, even when they use different words."}
          </p>
        </div>
        <button
          type="button"
          disabled={!query.trim()}
          onClick={() => void save()}
          className="flex items-center gap-1.5 rounded-md border px-3 py-1.5 text-sm hover:bg-white/10 disabled:opacity-40"
        >
          <Save className="h-4 w-4" aria-hidden /> Save search
        </button>
      </header>

      <div className="glow-border flex items-center gap-2 rounded-lg px-3 py-2">
        {searching ? (
          <Loader2 className="h-5 w-5 shrink-0 animate-spin text-electric-blue" aria-hidden />
        ) : (
          <Search className="h-5 w-5 shrink-0 text-muted-foreground" aria-hidden />
        )}
        <input
          ref={box}
          aria-label="Search notes"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={onKeyDown}
          placeholder={
            mode === "text" ? 'Search notes… try tag:work or "open questions"' : "Describe what you remember… e.g. how we price the plan"
          }
          className="min-w-0 flex-1 bg-transparent text-base outline-none placeholder:text-muted-foreground/60 focus-visible:shadow-none focus-visible:outline-none"
        />
        {query ? (
          <IconButton label="Clear search" look="plain" onClick={() => setQuery("")}>
            <X className="h-4 w-4" aria-hidden />
          </IconButton>
        ) : null}
      </div>

      <div className="mt-3 flex flex-wrap items-center gap-3">
        <div role="group" aria-label="Search mode" className="flex rounded-md border p-0.5 text-sm">
          {(
            [
              ["text", "Exact wording", "Words, phrases and operators"],
              ["meaning", "By meaning", "Semantic search over the local index"],
            ] as const
          ).map(([value, label, hint]) => (
            <button
              key={value}
              type="button"
              title={hint}
              aria-pressed={mode === value}
              onClick={() => setMode(value)}
              className={cn("rounded px-3 py-1", mode === value ? "bg-gradient-primary text-white" : "text-muted-foreground hover:text-foreground")}
            >
              {label}
            </button>
          ))}
        </div>
        {mode === "text" ? (
          <div className="flex flex-wrap gap-1.5" aria-label="Search operators" role="group">
            {searchOperatorChips.map((chip) => (
              <button
                key={chip.label}
                type="button"
                title={chip.hint}
                onClick={() => addChip(chip.insert)}
                className="rounded-full border px-2 py-0.5 font-mono text-xs text-muted-foreground hover:border-electric-blue/60 hover:text-electric-blue"
              >
                {chip.label}
              </button>
            ))}
          </div>
        ) : null}
      </div>

      {saveError ? (
        <p role="alert" className="mt-3 rounded-md border border-destructive/40 bg-destructive/10 p-2 text-sm text-destructive">
          {saveError}
        </p>
      ) : null}

      <div className="mt-5 flex flex-col gap-6 lg:flex-row">
        <div className="min-w-0 flex-1">{results}</div>
        <aside className="flex w-full shrink-0 flex-col gap-4 lg:w-60">
          <SemanticIndexPanel onStatus={onStatus} />
          <SavedSearches searches={savedSearches} onUse={setQuery} onDelete={(id) => void remove(id)} />
          <section className="glass-card rounded-lg border p-3">
            <h2 className="mb-1 text-sm font-semibold">Example</h2>
            <code className="block break-words font-mono text-xs text-muted-foreground">tag:work is:favorite "open questions" -draft</code>
          </section>
        </aside>
      </div>
    </div>
  );
}
