// The menus under a block of the editor — the "/" menu and the "@" and "[["
// pickers — and what their choices write into the block.
import type { Document } from "../../backend/records";
import { useDocumentStore } from "../../stores/documentStore";
import {
  insertMention,
  insertWikiLink,
  pickerOptions,
  textBeforeSlash,
  type BlockMenuEntry,
  type PickerOption,
} from "./blockMenu";
import { blockViewOf } from "./blockViews";
import { useLinkPickers, type LinkPickers } from "./linkPickers";
import type { BlockFocus } from "./useBlockFocus";
import type { BlockWrites } from "./useBlockWrites";
import { useSlashMenu, type SlashMenu } from "./useSlashMenu";

export interface BlockMenus {
  slashMenu: SlashMenu;
  pickers: LinkPickers;
  /** The "/" menu's entry: the block takes its type, without the slash command typed. */
  applyType(id: string, entry: BlockMenuEntry): void;
  /** Enter in the "/" menu: the entry chosen with the arrows, else the first. */
  applyChosenType(id: string): void;
  chooseMention(id: string, doc: Document): void;
  chooseWikiLink(id: string, title: string): void;
  /** The options of the picker the block's keys work in (none when no picker is open under it). */
  pickerOptions(id: string): PickerOption[];
  /**
   * Whether Enter takes an option of the block's open picker: it offers one,
   * and for "@" something was typed after it or an option was chosen with the
   * arrows (the first notes listed before any query match nothing typed).
   */
  enterChooses(id: string): boolean;
  /** ArrowUp / ArrowDown in the block's open picker. */
  movePickerChoice(id: string, step: 1 | -1): void;
  /** Enter in the block's open picker: the option chosen with the arrows, else the first; false with none. */
  applyPickerChoice(id: string): boolean;
  /** The menus follow the block's new text. */
  input(id: string, text: string): void;
  /** Closes the menus of a block that lost the focus. */
  closeFor(id: string): void;
}

/**
 * `retyped`: a block took a type from the "/" menu (the editor opens a new
 * group, so its title field is there to take the keys that follow).
 */
export function useBlockMenus(
  writes: BlockWrites,
  focus: BlockFocus,
  retyped?: (id: string, type: string) => void,
): BlockMenus {
  const slashMenu = useSlashMenu(writes.ids);
  const pickers = useLinkPickers(writes.ids);

  const applyType = (id: string, entry: BlockMenuEntry) => {
    const block = writes.find(id);
    if (!block) return;
    const text = focus.rewriteText(block, textBeforeSlash);
    slashMenu.close();
    // The keys that follow go where the new view takes text: its text, or its
    // first field (a table's first cell, a player's address), from the commit
    // that draws it.
    const view = blockViewOf({ block_type: entry.type, content: text });
    focus.focusWhenShown(block.id, "end", view === "editable" ? "text" : "field");
    retyped?.(block.id, entry.type);
    void writes.changeType(block.id, entry.type, text);
  };

  /** A picker's choice: the block's text takes it, saved at once, and the picker closes. */
  const writeChoice = (id: string, insert: (text: string) => string, close: () => void) => {
    const block = writes.find(id);
    if (!block) return;
    const text = focus.rewriteText(block, insert);
    close();
    writes.changeText(block.id, text, { now: true });
  };

  const keyedOptions = (id: string) => {
    const picker = pickers.keyedFor(id);
    if (!picker) return { picker, options: [] };
    return {
      picker,
      options: pickerOptions(useDocumentStore.getState().documents, picker.query, picker.kind === "wiki"),
    };
  };
  const chooseMention = (id: string, doc: Document) =>
    writeChoice(id, (old) => insertMention(old, doc), pickers.closeMention);
  const chooseWikiLink = (id: string, title: string) =>
    writeChoice(id, (old) => insertWikiLink(old, title), pickers.closeWiki);

  return {
    slashMenu,
    pickers,
    applyType,
    applyChosenType(id) {
      const entry = slashMenu.chosenEntry();
      if (entry) applyType(id, entry);
    },
    chooseMention,
    chooseWikiLink,
    pickerOptions: (id) => keyedOptions(id).options,
    enterChooses(id) {
      const { picker, options } = keyedOptions(id);
      if (!picker || options.length === 0) return false;
      return picker.kind === "wiki" || picker.query !== "" || picker.chosen !== null;
    },
    movePickerChoice(id, step) {
      pickers.moveChoice(id, step, keyedOptions(id).options.length);
    },
    applyPickerChoice(id) {
      const { picker, options } = keyedOptions(id);
      const option = options[picker?.chosen ?? 0];
      if (!picker || !option) return false;
      if (picker.kind === "mention") {
        if ("note" in option) chooseMention(id, option.note);
      } else chooseWikiLink(id, "note" in option ? option.note.title : option.create);
      return true;
    },
    input(id, text) {
      slashMenu.input(id, text);
      pickers.input(id, text, slashMenu.menu !== null);
    },
    closeFor(id) {
      slashMenu.closeFor(id);
      pickers.closeFor(id);
    },
  };
}
