// The "@" and "[[" pickers under a block: "@" opens the mention picker, whose
// query is the text after the last "@" (a blank right after the "@" closes
// it: the "@" was text); two brackets open the page picker
// while the text ends in a link being typed, and it closes once it no longer
// does. Each holds the option the arrows chose (none until an arrow is
// pressed, and none again once its query changes). Escape closes both (the
// editor's key actions say when). What a choice writes is the editor's.
import { useState } from "react";
import { movedChoice } from "../../ui/listChoice";
import { mentionQuery, openWikiLinkQuery } from "./blockMenu";
import type { LocalBlockIds } from "./localBlockIds";

type Picker = { blockId: string; query: string; chosen: number | null } | null;

export type PickerKind = "mention" | "wiki";

export interface LinkPickers {
  mention: Picker;
  wiki: Picker;
  /** Follows a block's new text; `otherOpen`: another menu is open, so no picker opens now. */
  input(id: string, text: string, otherOpen: boolean): void;
  /** Whether one of the pickers is open under this block. */
  openFor(id: string): boolean;
  /** "@" opens the mention picker under the block. */
  openMention(id: string): void;
  /** Escape closes both pickers. */
  closeAll(): void;
  closeMention(): void;
  closeWiki(): void;
  /** Closes the pickers of a block that lost the focus. */
  closeFor(id: string): void;
  /** The picker the keys of this block work in (the page picker when both are open), or null. */
  keyedFor(id: string): { kind: PickerKind; query: string; chosen: number | null } | null;
  /** Moves that picker's choice one option down (1) or up (-1) among `count` options. */
  moveChoice(id: string, step: 1 | -1, count: number): void;
}

export function useLinkPickers(ids: LocalBlockIds): LinkPickers {
  const [mention, setMention] = useState<Picker>(null);
  const [wiki, setWiki] = useState<Picker>(null);
  return {
    mention,
    wiki,
    input(id, text, otherOpen) {
      const anyOpen = otherOpen || mention !== null || wiki !== null;
      if (mention && ids.same(mention.blockId, id)) {
        const query = mentionQuery(text);
        setMention(query === null ? null : following(mention, id, query));
      }
      const wikiQuery = openWikiLinkQuery(text);
      if (wiki && ids.same(wiki.blockId, id)) setWiki(wikiQuery === null ? null : following(wiki, id, wikiQuery));
      if (!anyOpen && wikiQuery !== null) setWiki({ blockId: id, query: wikiQuery, chosen: null });
    },
    openFor: (id) =>
      (mention !== null && ids.same(mention.blockId, id)) || (wiki !== null && ids.same(wiki.blockId, id)),
    openMention: (id) => setMention({ blockId: id, query: "", chosen: null }),
    closeAll() {
      setMention(null);
      setWiki(null);
    },
    closeMention: () => setMention(null),
    closeWiki: () => setWiki(null),
    closeFor(id) {
      setMention((picker) => (picker && ids.same(picker.blockId, id) ? null : picker));
      setWiki((picker) => (picker && ids.same(picker.blockId, id) ? null : picker));
    },
    keyedFor(id) {
      if (wiki && ids.same(wiki.blockId, id)) return { kind: "wiki", query: wiki.query, chosen: wiki.chosen };
      if (mention && ids.same(mention.blockId, id))
        return { kind: "mention", query: mention.query, chosen: mention.chosen };
      return null;
    },
    moveChoice(id, step, count) {
      const move = (picker: Picker) => picker && { ...picker, chosen: movedChoice(picker.chosen, step, count) };
      if (wiki && ids.same(wiki.blockId, id)) setWiki(move(wiki));
      else if (mention && ids.same(mention.blockId, id)) setMention(move(mention));
    },
  };
}

/** The picker after an input: its new query, and the choice kept only while the query stays. */
function following(picker: NonNullable<Picker>, id: string, query: string): NonNullable<Picker> {
  return { blockId: id, query, chosen: query === picker.query ? picker.chosen : null };
}
