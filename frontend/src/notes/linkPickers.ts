// The "@" and "[[" pickers under a block: "@" opens the mention picker, whose
// query is the text after the last "@"; two brackets open the page picker
// while the text ends in a link being typed, and it closes once it no longer
// does. Escape closes both (the editor's key actions say when). What a choice
// writes is the editor's.
import { useState } from "react";
import { openWikiLinkQuery, textAfterLast } from "./blockMenu";
import type { LocalBlockIds } from "./localBlockIds";

type Picker = { blockId: string; query: string } | null;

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
}

export function useLinkPickers(ids: LocalBlockIds): LinkPickers {
  const [mention, setMention] = useState<Picker>(null);
  const [wiki, setWiki] = useState<Picker>(null);
  return {
    mention,
    wiki,
    input(id, text, otherOpen) {
      const anyOpen = otherOpen || mention !== null || wiki !== null;
      if (mention && ids.same(mention.blockId, id)) setMention({ blockId: id, query: textAfterLast(text, "@") });
      const wikiQuery = openWikiLinkQuery(text);
      if (wiki && ids.same(wiki.blockId, id)) setWiki(wikiQuery === null ? null : { blockId: id, query: wikiQuery });
      if (!anyOpen && wikiQuery !== null) setWiki({ blockId: id, query: wikiQuery });
    },
    openFor: (id) => (mention !== null && ids.same(mention.blockId, id)) || (wiki !== null && ids.same(wiki.blockId, id)),
    openMention: (id) => setMention({ blockId: id, query: "" }),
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
  };
}
