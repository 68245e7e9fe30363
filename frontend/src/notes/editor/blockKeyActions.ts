// The keys of a block in the editor, as a table of actions: each names the
// keys it answers, when it applies and what it does. A key goes to the first
// action of the table that applies to it, so the order is the precedence: an
// open menu's keys come before the pickers', which come before the editor's
// own (a new block on Enter, the arrows to the next block).
import type { KeyboardEvent } from "react";
import type { Block } from "../../backend/records";
import { opensBlockMenu } from "./blockMenu";
import type { EditableHandle } from "./EditableBlock";
import type { BlockFocus } from "./useBlockFocus";
import type { BlockMenus } from "./useBlockMenus";
import type { BlockWrites } from "./useBlockWrites";

/** A key pressed in a block, and the parts of the editor an action works with. */
export interface BlockKeyContext {
  id: string;
  event: KeyboardEvent<HTMLDivElement>;
  handle: EditableHandle;
  menus: BlockMenus;
  writes: BlockWrites;
  focus: BlockFocus;
}

export interface BlockKeyAction {
  name: string;
  /** The keys it answers, as a person reads them. */
  keys: string;
  /** Whether it takes this key now. */
  applies(context: BlockKeyContext): boolean;
  /** The browser's own handling of the key (a new line, the caret moving) is prevented. */
  preventsDefault: boolean;
  perform(context: BlockKeyContext): void;
}

const isArrow = (key: string): key is "ArrowUp" | "ArrowDown" => key === "ArrowUp" || key === "ArrowDown";
const step = (key: string): 1 | -1 => (key === "ArrowUp" ? -1 : 1);

/** How the block above or below takes the caret: its text, or the first field of a table, a player, a gallery or a card. */
function neighbourFocus({ id, event, writes, focus }: BlockKeyContext): (() => void) | null {
  const list = writes.blocksRef.current;
  const index = list.findIndex((block: Block) => block.id === id);
  const neighbour = list[index + step(event.key)];
  return neighbour ? focus.entry(neighbour.id) : null;
}

const isFirstBlock = (id: string, writes: BlockWrites) => writes.blocksRef.current[0]?.id === id;

export const blockKeyActions: readonly BlockKeyAction[] = [
  {
    name: "closeSlashMenu",
    keys: 'Escape, while the "/" menu is open',
    applies: ({ id, event, menus: { slashMenu } }) => event.key === "Escape" && slashMenu.openFor(id),
    preventsDefault: false,
    perform: ({ menus: { slashMenu } }) => slashMenu.close(),
  },
  {
    name: "takeSlashMenuEntry",
    keys: 'Enter, while the "/" menu is open',
    applies: ({ id, event, menus: { slashMenu } }) => event.key === "Enter" && slashMenu.openFor(id),
    preventsDefault: true,
    perform: ({ id, menus }) => menus.applyChosenType(id),
  },
  {
    // The arrows move through the menu's entries, not to the next block.
    name: "chooseSlashMenuEntry",
    keys: 'ArrowUp / ArrowDown, while the "/" menu is open',
    applies: ({ id, event, menus: { slashMenu } }) => isArrow(event.key) && slashMenu.openFor(id),
    preventsDefault: true,
    perform: ({ event, menus: { slashMenu } }) => slashMenu.moveChoice(step(event.key)),
  },
  {
    name: "closeLinkPickers",
    keys: "Escape, while a picker is open",
    applies: ({ id, event, menus: { pickers } }) => event.key === "Escape" && pickers.openFor(id),
    preventsDefault: false,
    perform: ({ menus: { pickers } }) => pickers.closeAll(),
  },
  {
    // As in the "/" menu, the arrows move through the picker's options, not to the next block.
    name: "choosePickerOption",
    keys: "ArrowUp / ArrowDown, while a picker is open",
    applies: ({ id, event, menus: { pickers } }) => isArrow(event.key) && pickers.openFor(id),
    preventsDefault: true,
    perform: ({ id, event, menus }) => menus.movePickerChoice(id, step(event.key)),
  },
  {
    // A picker that offers nothing for what was typed leaves Enter to make a new block.
    name: "takePickerOption",
    keys: "Enter, while a picker offers an option for what was typed",
    applies: ({ id, event, menus }) => event.key === "Enter" && !event.shiftKey && menus.enterChooses(id),
    preventsDefault: true,
    perform: ({ id, menus }) => void menus.applyPickerChoice(id),
  },
  {
    name: "openMentionPicker",
    keys: "@",
    applies: ({ event, menus: { pickers } }) => event.key === "@" && pickers.mention === null,
    preventsDefault: false,
    perform: ({ id, menus: { pickers } }) => pickers.openMention(id),
  },
  {
    // The slash is typed; the menu opens where a slash starts a command.
    name: "openSlashMenu",
    keys: "/",
    applies: ({ event, menus: { slashMenu } }) => event.key === "/" && slashMenu.menu === null,
    preventsDefault: false,
    perform: ({ id, handle, menus: { slashMenu } }) => {
      const text = handle.text();
      if (opensBlockMenu(text, handle.selectionStart() ?? text.length)) slashMenu.open(id);
    },
  },
  {
    // The keyboard's way to reorder, stored as a drop is; the block keeps the focus.
    name: "moveBlock",
    keys: "Alt+Shift+ArrowUp / ArrowDown",
    applies: ({ event }) => isArrow(event.key) && event.altKey && event.shiftKey,
    preventsDefault: true,
    perform: ({ id, event, handle, writes, focus }) => {
      const caret = handle.selectionStart();
      if (!writes.moveBy(id, step(event.key))) return;
      // The row may be taken out of the page and put back as it moves, which
      // drops the focus: the commit that shows the move gives it back, with the
      // caret where it stood, before the next key.
      focus.focusWhenShown(id, caret ?? "end");
    },
  },
  {
    name: "addBlockBelow",
    keys: "Enter (Shift+Enter is a line break)",
    applies: ({ event }) => event.key === "Enter" && !event.shiftKey,
    preventsDefault: true,
    perform: ({ id, writes }) => writes.addBlock(id),
  },
  {
    name: "deleteEmptyBlock",
    keys: "Backspace in an empty block, when it is not the only one",
    applies: ({ event, handle, writes }) =>
      event.key === "Backspace" && handle.text() === "" && writes.blocksRef.current.length > 1,
    preventsDefault: true,
    perform: ({ id, writes }) => void writes.deleteBlock(id, true),
  },
  {
    // Back out of the body the way Enter or ArrowDown came in from the title.
    name: "backToTitle",
    keys: "Shift+Tab at the start of the first block",
    applies: ({ id, event, handle, writes }) =>
      event.key === "Tab" && event.shiftKey && handle.selectionStart() === 0 && isFirstBlock(id, writes),
    preventsDefault: true,
    perform: ({ focus }) => void focus.above(),
  },
  {
    name: "focusNeighbour",
    keys: "ArrowUp / ArrowDown",
    applies: (context) => isArrow(context.event.key) && neighbourFocus(context) !== null,
    preventsDefault: true,
    perform: (context) => neighbourFocus(context)?.(),
  },
];

/** Hands a key to the first action that applies; answers that action's name, or null. */
export function runBlockKey(
  context: BlockKeyContext,
  actions: readonly BlockKeyAction[] = blockKeyActions,
): string | null {
  const action = actions.find((candidate) => candidate.applies(context));
  if (!action) return null;
  if (action.preventsDefault) context.event.preventDefault();
  action.perform(context);
  return action.name;
}
