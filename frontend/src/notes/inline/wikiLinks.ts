// Following a wiki link from the shown form of a block: the note it names is
// found among the live notes the way the back-end resolves links (title or
// alias, ignoring case, a title match first).
import type { Document } from "../../backend/records";

/** The note name a wiki link's inner text points at: the part before any "|" or "#", trimmed. */
export function wikiLinkTarget(inner: string): string {
  const cut = inner.search(/[|#]/);
  return (cut < 0 ? inner : inner.slice(0, cut)).trim();
}

function noteNamed(live: readonly Document[], name: string): Document | null {
  const wanted = name.trim().toLowerCase();
  if (wanted === "") return null;
  return (
    live.find((doc) => doc.title.trim().toLowerCase() === wanted) ??
    live.find((doc) => doc.aliases.some((alias) => alias.trim().toLowerCase() === wanted)) ??
    null
  );
}

/**
 * The live note a wiki link's inner text names: the whole text first (a title
 * may hold "#" or "|"), then the part before the heading or display text.
 */
export function resolveWikiLink(documents: readonly Document[], inner: string): Document | null {
  const live = documents.filter((doc) => doc.deleted_at === null);
  return noteNamed(live, inner) ?? noteNamed(live, wikiLinkTarget(inner));
}
