import { describe, expect, it } from "vitest";
import { blockKeyActions, runBlockKey, type BlockKeyContext } from "./blockKeyActions";

/** What the block and its menus hold when the key is pressed; absent is false (or, for `text`, a word). */
interface KeyState {
  slashMenuOpen?: boolean;
  pickerOpen?: boolean;
  /** The open picker offers options (it is open too). */
  pickerOffers?: boolean;
  mentionPickerOpen?: boolean;
  text?: string;
  /** Where the caret stands in the block's text; at its start when absent. */
  caret?: number;
  /** The block's place among the note's blocks: "only", "first", "middle" or "last"; "middle" when absent. */
  place?: "only" | "first" | "middle" | "last";
  shift?: boolean;
  alt?: boolean;
}

const ID = "b";

function contextFor(key: string, state: KeyState): BlockKeyContext {
  const ids = { only: [ID], first: [ID, "after"], middle: ["before", ID, "after"], last: ["before", ID] }[
    state.place ?? "middle"
  ];
  const slashOpen = state.slashMenuOpen === true;
  const pickerOpen = state.pickerOpen === true || state.pickerOffers === true;
  const nothing = () => undefined;
  const handle = { text: () => state.text ?? "word", selectionStart: () => state.caret ?? 0, focus: nothing };
  return {
    id: ID,
    event: { key, shiftKey: state.shift === true, altKey: state.alt === true, preventDefault: nothing },
    handle,
    menus: {
      slashMenu: {
        openFor: () => slashOpen,
        menu: slashOpen ? {} : null,
        close: nothing,
        moveChoice: nothing,
        open: nothing,
      },
      pickers: {
        openFor: () => pickerOpen,
        mention: state.mentionPickerOpen ? {} : null,
        closeAll: nothing,
        openMention: nothing,
      },
      enterChooses: () => state.pickerOffers === true,
      applyChosenType: nothing,
      movePickerChoice: nothing,
      applyPickerChoice: () => true,
    },
    writes: {
      blocksRef: { current: ids.map((id) => ({ id })) },
      moveBy: () => true,
      addBlock: nothing,
      deleteBlock: nothing,
    },
    focus: { entry: () => nothing, above: nothing, focusWhenShown: nothing },
  } as unknown as BlockKeyContext;
}

/** Key and state → the action that answers it (null: none, the browser's own handling). */
const cases: [key: string, state: KeyState, action: string | null][] = [
  ["Escape", { slashMenuOpen: true }, "closeSlashMenu"],
  ["Escape", { slashMenuOpen: true, pickerOpen: true }, "closeSlashMenu"],
  ["Enter", { slashMenuOpen: true }, "takeSlashMenuEntry"],
  ["Enter", { slashMenuOpen: true, pickerOffers: true }, "takeSlashMenuEntry"],
  ["ArrowDown", { slashMenuOpen: true }, "chooseSlashMenuEntry"],
  ["ArrowUp", { slashMenuOpen: true, pickerOpen: true, place: "first" }, "chooseSlashMenuEntry"],
  ["ArrowUp", { slashMenuOpen: true, alt: true, shift: true }, "chooseSlashMenuEntry"],
  ["Escape", { pickerOpen: true }, "closeLinkPickers"],
  ["ArrowUp", { pickerOpen: true }, "choosePickerOption"],
  ["ArrowDown", { pickerOpen: true, place: "last" }, "choosePickerOption"],
  ["ArrowDown", { pickerOpen: true, alt: true, shift: true }, "choosePickerOption"],
  ["Enter", { pickerOffers: true }, "takePickerOption"],
  ["Enter", { pickerOpen: true }, "addBlockBelow"],
  ["Enter", { pickerOffers: true, shift: true }, null],
  ["@", {}, "openMentionPicker"],
  ["@", { mentionPickerOpen: true }, null],
  ["/", {}, "openSlashMenu"],
  ["/", { slashMenuOpen: true }, null],
  ["ArrowUp", { alt: true, shift: true }, "moveBlock"],
  ["ArrowDown", { alt: true, shift: true, place: "last" }, "moveBlock"],
  ["ArrowUp", { alt: true, place: "middle" }, "focusNeighbour"],
  ["Enter", {}, "addBlockBelow"],
  ["Enter", { text: "" }, "addBlockBelow"],
  ["Enter", { shift: true }, null],
  ["Backspace", { text: "" }, "deleteEmptyBlock"],
  ["Backspace", { text: "", place: "last" }, "deleteEmptyBlock"],
  ["Backspace", { text: "", place: "only" }, null],
  ["Backspace", {}, null],
  ["Tab", { shift: true, place: "first" }, "backToTitle"],
  ["Tab", { shift: true, place: "only" }, "backToTitle"],
  ["Tab", { shift: true, place: "first", caret: 2 }, null],
  ["Tab", { shift: true, place: "middle" }, null],
  ["Tab", { place: "first" }, null],
  ["ArrowDown", { place: "first" }, "focusNeighbour"],
  ["ArrowUp", { place: "last" }, "focusNeighbour"],
  ["ArrowUp", { place: "first" }, null],
  ["ArrowDown", { place: "last" }, null],
  ["ArrowDown", { place: "only" }, null],
  ["Escape", {}, null],
  ["a", {}, null],
];

describe("the keys of a block", () => {
  it.each(cases)("%s with %j answers %s", (key, state, action) => {
    expect(runBlockKey(contextFor(key, state))).toBe(action);
  });

  it("names one answer for each key and state, and reaches every action", () => {
    const asked = cases.map(([key, state]) => `${key} ${JSON.stringify(Object.entries(state).sort())}`);
    expect(new Set(asked).size).toBe(asked.length);
    const answered = new Set(cases.map(([, , action]) => action));
    expect(blockKeyActions.map(({ name }) => name).filter((name) => !answered.has(name))).toEqual([]);
  });
});
