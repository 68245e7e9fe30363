// The search page: one query box with two modes. "Exact wording" asks the
// back-end's note search (the page's own sort:, group: and show: operators
// never reach it and turn the results into a table); "By meaning" asks the
// semantic index. The side column holds the index panel and saved searches.
import { Loader2, Save, Search, X } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { SemanticIndexPanel } from "../../ui/semantic/SemanticIndexPanel";
import { SemanticResults } from "../../ui/semantic/SemanticResults";
import { HitList } from "./HitList";
import { searchOperatorChips } from "./operatorChips";
import { QueryViewTable } from "./QueryViewTable";
import { RecentNotes } from "./RecentNotes";
import { SavedSearches } from "./SavedSearches";
import { isViewQuery } from "./viewQuery";
import { useSearchScreen, type SearchScreenState } from "./useSearchScreen";

export { SEMANTIC_SEARCH_DELAY_MS, SEMANTIC_SEARCH_LIMIT, TEXT_SEARCH_DELAY_MS } from "./useSearchScreen";

export function SearchScreen() {
  const screen = useSearchScreen();
  const {
    query,
    setQuery,
    mode,
    setMode,
    saveError,
    box,
    searching,
    onStatus,
    save,
    remove,
    addChip,
    onKeyDown,
    savedSearches,
  } = screen;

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
            mode === "text"
              ? 'Search notes… try tag:work or "open questions"'
              : "Describe what you remember… e.g. how we price the plan"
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
              className={cn(
                "rounded px-3 py-1",
                mode === value ? "bg-gradient-primary text-white" : "text-muted-foreground hover:text-foreground",
              )}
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
        <p
          role="alert"
          className="mt-3 rounded-md border border-destructive/40 bg-destructive/10 p-2 text-sm text-destructive"
        >
          {saveError}
        </p>
      ) : null}

      <div className="mt-5 flex flex-col gap-6 lg:flex-row">
        <div className="min-w-0 flex-1">
          <SearchResults screen={screen} />
        </div>
        <aside className="flex w-full shrink-0 flex-col gap-4 lg:w-60">
          <SemanticIndexPanel onStatus={onStatus} />
          <SavedSearches searches={savedSearches} onUse={setQuery} onDelete={(id) => void remove(id)} />
          <section className="glass-card rounded-lg border p-3">
            <h2 className="mb-1 text-sm font-semibold">Example</h2>
            <code className="block break-words font-mono text-xs text-muted-foreground">
              tag:work is:favorite "open questions" -draft
            </code>
          </section>
        </aside>
      </div>
    </div>
  );
}

/** What the query shows: hits by meaning, a table for a view query, hits by wording, or the recent notes. */
function SearchResults({ screen }: { screen: SearchScreenState }) {
  const { mode, meaning, searching, query, open, spec, documents, matchIds, folderNames, textSearch, terms } = screen;
  if (mode === "meaning") {
    return (
      <SemanticResults hits={meaning.hits} error={meaning.error} searching={searching} query={query} onOpen={open} />
    );
  } else if (isViewQuery(spec)) {
    return (
      <QueryViewTable
        spec={spec}
        notes={documents}
        matchIds={matchIds}
        folderNames={folderNames}
        searching={searching}
        onOpen={open}
      />
    );
  } else if (query.trim()) {
    return (
      <HitList
        hits={textSearch.hits}
        query={query}
        terms={terms}
        searching={searching}
        folderNames={folderNames}
        onOpen={open}
      />
    );
  } else {
    return <RecentNotes notes={documents} onOpen={open} />;
  }
}
