// The in-note search: Ctrl+F (Cmd+F) opens a bar over the blocks; the blocks
// whose text holds the query are counted and ringed, the current one scrolled
// to, and Enter and Shift+Enter step through them. Escape closes it.
import { useEffect, useMemo, useRef, useState, type MutableRefObject, type ReactElement } from "react";
import { flushSync } from "react-dom";
import { ChevronDown, ChevronUp, Search, X } from "lucide-react";
import type { Block } from "../../backend/records";
import type { SearchMark } from "./BlockRow";
import { blockFocusTarget, scrollToBlock } from "./blockRows";
import { focusIsLost, rememberFocus, restoreFocus, type FocusReturn } from "../../ui/focusReturn";
import { IconButton } from "../../ui/IconButton";

interface SearchState {
  open: boolean;
  query: string;
  matches: Array<{ blockId: string; index: number }>;
  current: number;
}
const closedSearch: SearchState = { open: false, query: "", matches: [], current: 0 };

/** Whether a key event is the in-note search's own key: Ctrl or Cmd with "f", no other modifier. */
export function isSearchKey(
  event: Pick<globalThis.KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey" | "altKey">,
): boolean {
  return (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === "f";
}

export interface InNoteSearch {
  /** The bar, while the search is open. */
  bar: ReactElement | null;
  /** Each matching block's ring: the current match and the others. */
  marks: ReadonlyMap<string, SearchMark>;
  /** The query the blocks mark in their text ("" while the search is closed). */
  text: string;
}

/** The search over the editor's latest list of blocks. */
export function useInNoteSearch(blocks: MutableRefObject<Block[]>): InNoteSearch {
  const [search, setSearch] = useState<SearchState>(closedSearch);
  const searchField = useRef<HTMLInputElement>(null);
  // Where the focus was when the search opened: it goes back there when the search closes (the
  // caret in its block), or to the block of the current match.
  const opener = useRef<FocusReturn | null>(null);
  const latest = useRef(search);
  latest.current = search;

  const closeSearch = () => {
    const state = latest.current;
    if (!state.open) return;
    const back = opener.current;
    opener.current = null;
    const match = state.matches[state.current];
    flushSync(() => setSearch(closedSearch));
    if (!focusIsLost()) return;
    const matchBlock = () => (match ? blockFocusTarget(match.blockId) : null);
    if (back) restoreFocus(back, matchBlock);
    else matchBlock()?.focus();
  };

  const runSearch = (query: string) => {
    const wanted = query.toLowerCase();
    const matches =
      query.trim() === ""
        ? []
        : blocks.current
            .map((block, index) => ({ blockId: block.id, index, hit: block.content.toLowerCase().includes(wanted) }))
            .filter((match) => match.hit)
            .map(({ blockId, index }) => ({ blockId, index }));
    setSearch({ open: true, query, matches, current: 0 });
    if (matches[0]) scrollToBlock(matches[0].blockId, "center");
  };
  const stepSearch = (step: number) =>
    setSearch((state) => {
      if (state.matches.length === 0) return state;
      const current = (state.current + step + state.matches.length) % state.matches.length;
      const match = state.matches[current];
      if (match) scrollToBlock(match.blockId, "center");
      return { ...state, current };
    });

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (isSearchKey(event)) {
        event.preventDefault();
        if (!latest.current.open) opener.current = rememberFocus();
        // Drawn and focused before the next key, which would land in the block being left.
        flushSync(() => setSearch((state) => ({ ...state, open: true })));
        searchField.current?.focus();
        return;
      }
      if (event.key === "Escape") closeSearch();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const marks = useMemo(() => {
    const byBlock = new Map<string, SearchMark>();
    search.matches.forEach((match, index) =>
      byBlock.set(match.blockId, index === search.current ? "current" : "match"),
    );
    return byBlock;
  }, [search.matches, search.current]);

  const bar = search.open ? (
    // Stuck below the note's header (h-12), never over its Back, favourite, folder and Saved.
    <div className="sticky top-12 z-20 mb-3 flex items-center gap-2 rounded-lg border border-white/10 bg-card p-2 shadow-lg">
      <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
      <input
        ref={searchField}
        value={search.query}
        placeholder="Search in document..."
        aria-label="Search in document"
        onChange={(event) => runSearch(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            stepSearch(event.shiftKey ? -1 : 1);
          }
        }}
        className="min-w-0 flex-1 bg-transparent text-sm outline-none"
      />
      {search.matches.length > 0 ? (
        <span className="text-xs tabular-nums text-muted-foreground">{`${search.current + 1} / ${search.matches.length}`}</span>
      ) : null}
      <IconButton
        label="Previous match (Shift+Enter)"
        onClick={() => stepSearch(-1)}
        className="rounded p-1 hover:bg-white/10"
      >
        <ChevronUp className="h-4 w-4" aria-hidden />
      </IconButton>
      <IconButton label="Next match (Enter)" onClick={() => stepSearch(1)} className="rounded p-1 hover:bg-white/10">
        <ChevronDown className="h-4 w-4" aria-hidden />
      </IconButton>
      <IconButton label="Close (Esc)" onClick={closeSearch} className="rounded p-1 hover:bg-white/10">
        <X className="h-4 w-4" aria-hidden />
      </IconButton>
    </div>
  ) : null;

  return { bar, marks, text: search.open ? search.query : "" };
}
