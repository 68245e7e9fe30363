// The links to a note, under its blocks: "Links to this page" (the notes
// whose links resolve here, folded open or shut) and its unlinked mentions,
// each with a Link button that turns the mention into a link.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { ChevronDown, ChevronRight } from "lucide-react";
import { useDocumentStore } from "../../stores/documentStore";
import type { NoteSnippet } from "../../backend/records";
import { noteTitle } from "../../text/noteTitle";
import { focusIsLost } from "../../ui/focusReturn";

export interface NoteLinks {
  /** None until the links have been read: "no links" is said only after a successful read. */
  backlinks: NoteSnippet[] | null;
  mentions: NoteSnippet[];
  expanded: boolean;
  setExpanded(expanded: boolean): void;
  /** Links a mention in `source` to this note, then reads the links again. */
  link(source: string): Promise<void>;
}

/**
 * The links of the open note, read once it is open (null: none yet) and again
 * when another one opens. The back-end answers in turn, and the unlinked
 * mentions read the whole vault's text: asked before the note's blocks, they
 * would keep a large vault's note blank for seconds.
 */
export function useNoteLinks(id: string | null): NoteLinks {
  const actions = useMemo(() => useDocumentStore.getState(), []);
  const [backlinks, setBacklinks] = useState<NoteSnippet[] | null>(null);
  const [mentions, setMentions] = useState<NoteSnippet[]>([]);
  const [expanded, setExpanded] = useState(true);

  const load = useCallback(
    async (target: string) => {
      const [linking, mentioning] = await Promise.all([
        actions.getBacklinks(target),
        actions.getUnlinkedMentions(target),
      ]);
      setBacklinks(linking);
      setMentions(mentioning);
    },
    [actions],
  );

  useEffect(() => {
    if (id) void load(id);
    return () => {
      setBacklinks(null);
      setMentions([]);
    };
  }, [id, load]);

  const link = async (source: string) => {
    if (id && (await actions.linkMention(source, id))) await load(id);
  };
  return { backlinks, mentions, expanded, setExpanded, link };
}

export function NoteLinksSection({ links, onOpen }: { links: NoteLinks; onOpen(id: string): void }) {
  const { backlinks, mentions, expanded } = links;
  const root = useRef<HTMLDivElement>(null);
  // The mention that was linked leaves the list with its Link button: the focus goes to the Link
  // button now in its place, else to the backlink the mention became, else to the section's head.
  const [linked, setLinked] = useState<{ source: string; place: number } | null>(null);
  useLayoutEffect(() => {
    if (!linked || mentions.some((entry) => entry.id === linked.source)) return;
    setLinked(null);
    if (!focusIsLost()) return;
    const own = root.current;
    const linkButtons = own?.querySelectorAll<HTMLElement>("[data-link-mention]") ?? [];
    const target =
      linkButtons[Math.min(linked.place, linkButtons.length - 1)] ??
      own?.querySelector<HTMLElement>(`[data-backlink="${CSS.escape(linked.source)}"]`) ??
      own?.querySelector<HTMLElement>("[data-links-head]");
    target?.focus();
  }, [linked, mentions, backlinks]);

  const link = async (source: string, place: number) => {
    setLinked({ source, place });
    await links.link(source);
  };

  return (
    <div ref={root} className="contents">
      <section className="mt-6 rounded-lg border border-white/10 bg-white/[0.02]">
        <button
          type="button"
          data-links-head=""
          aria-expanded={expanded}
          onClick={() => links.setExpanded(!expanded)}
          className="flex w-full items-center gap-2 px-4 py-3 text-left"
        >
          {expanded ? (
            <ChevronDown className="h-4 w-4" aria-hidden />
          ) : (
            <ChevronRight className="h-4 w-4" aria-hidden />
          )}
          <h2 className="font-semibold">Links to this page</h2>
          {backlinks ? (
            <span className="rounded-full bg-white/10 px-2 text-xs tabular-nums text-muted-foreground">
              {backlinks.length}
            </span>
          ) : null}
        </button>
        {expanded && backlinks ? (
          <div className="flex flex-col gap-1 border-t border-white/10 p-2">
            {backlinks.length === 0 ? (
              <p className="px-2 py-1.5 text-sm text-muted-foreground">No other documents link to this page yet.</p>
            ) : (
              backlinks.map((entry) => (
                <button
                  key={entry.id}
                  type="button"
                  data-backlink={entry.id}
                  onClick={() => onOpen(entry.id)}
                  className="flex flex-col rounded-md px-2 py-1.5 text-left hover:bg-white/[0.05]"
                >
                  <span dir="auto" className="text-sm font-medium text-electric-blue">
                    {noteTitle(entry)}
                  </span>
                  <span dir="auto" className="line-clamp-2 text-xs text-muted-foreground">
                    {entry.snippet}
                  </span>
                </button>
              ))
            )}
          </div>
        ) : null}
      </section>
      {mentions.length > 0 ? (
        <section className="rounded-lg border border-white/10 bg-white/[0.02]">
          <div className="flex items-center gap-2 px-4 py-3">
            <h2 className="font-semibold">Unlinked mentions</h2>
            <span className="rounded-full bg-white/10 px-2 text-xs tabular-nums text-muted-foreground">
              {mentions.length}
            </span>
          </div>
          <div className="flex flex-col gap-1 border-t border-white/10 p-2">
            {mentions.map((entry, place) => (
              <div key={entry.id} className="flex items-start gap-2 rounded-md px-2 py-1.5">
                <div className="min-w-0 flex-1">
                  <button
                    type="button"
                    dir="auto"
                    onClick={() => onOpen(entry.id)}
                    className="text-sm font-medium text-electric-blue hover:underline"
                  >
                    {noteTitle(entry)}
                  </button>
                  <p dir="auto" className="line-clamp-2 text-xs text-muted-foreground">
                    {entry.snippet}
                  </p>
                </div>
                <button
                  type="button"
                  data-link-mention={entry.id}
                  onClick={() => void link(entry.id, place)}
                  className="rounded-md bg-electric-blue/15 px-2 py-1 text-xs text-electric-blue hover:bg-electric-blue/25"
                >
                  Link
                </button>
              </div>
            ))}
          </div>
        </section>
      ) : null}
    </div>
  );
}
