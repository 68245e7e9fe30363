// The "/" menu of the block editor: the block it is open under, the text
// typed after the slash (its filter) and the entry the arrows chose (none
// until an arrow is pressed). What a choice does is the editor's.
import { useState } from "react";
import { movedChoice } from "../../ui/listChoice";
import { blockMenuFilter, filterBlockMenu, type BlockMenuEntry } from "./blockMenu";
import type { LocalBlockIds } from "./localBlockIds";

type Menu = { blockId: string; filter: string; chosen: number | null } | null;

export interface SlashMenu {
  menu: Menu;
  /** Whether the menu is open under this block. */
  openFor(id: string): boolean;
  open(id: string): void;
  close(): void;
  /** Closes the menu of a block that lost the focus. */
  closeFor(id: string): void;
  /** Follows the block's new text: the filter, or closed once the slash is gone. */
  input(id: string, text: string): void;
  /** The entry Enter takes: the one chosen, else the first. */
  chosenEntry(): BlockMenuEntry | undefined;
  /** Moves the choice one entry down (1) or up (-1). */
  moveChoice(step: 1 | -1): void;
}

export function useSlashMenu(ids: LocalBlockIds): SlashMenu {
  const [menu, setMenu] = useState<Menu>(null);
  const openFor = (id: string) => menu !== null && ids.same(menu.blockId, id);
  const entries = () => (menu ? filterBlockMenu(menu.filter) : []);
  return {
    menu,
    openFor,
    open: (id) => setMenu({ blockId: id, filter: "", chosen: null }),
    close: () => setMenu(null),
    closeFor: (id) => setMenu((open) => (open && ids.same(open.blockId, id) ? null : open)),
    input(id, text) {
      if (!openFor(id)) return;
      const filter = blockMenuFilter(text);
      setMenu(filter === null ? null : { blockId: id, filter, chosen: null });
    },
    chosenEntry: () => entries()[menu?.chosen ?? 0],
    moveChoice(step) {
      if (menu) setMenu({ ...menu, chosen: movedChoice(menu.chosen, step, entries().length) });
    },
  };
}
