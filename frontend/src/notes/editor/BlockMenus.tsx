// The "/" block-type menu and the "@" and "[[" note pickers under a block.
// Pressing in them keeps the focus (and the caret) in the block; the option
// the arrows chose is named to a screen reader by the block's
// aria-activedescendant, through the option ids made here.
import { useEffect, useRef, type ReactNode } from "react";
import { cn } from "../../text/cn";
import { noteTitle } from "../../text/noteTitle";
import { blockTypeImages } from "../../theme/artwork";
import { filterBlockMenu, type BlockMenuEntry, type PickerOption } from "./blockMenu";

export const keepFocus = (event: { preventDefault(): void }) => event.preventDefault();

export type BlockMenuKind = "slash" | "mention" | "wiki";

/** The element id of an option of a block's menu. */
export const menuOptionId = (blockId: string, menu: BlockMenuKind, at: number) => `menu-${menu}-${blockId}-${at}`;

function MenuFrame({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div
      role="listbox"
      aria-label={label}
      onMouseDown={keepFocus}
      className="absolute left-0 top-full z-30 bg-card mt-1 max-h-80 w-72 overflow-y-auto rounded-lg border border-white/10 p-1 shadow-xl"
    >
      {children}
    </div>
  );
}

export function SlashMenu({
  blockId,
  filter,
  chosen,
  onChoose,
}: {
  blockId: string;
  filter: string;
  chosen: number | null;
  onChoose(entry: BlockMenuEntry): void;
}) {
  const entries = filterBlockMenu(filter);
  const chosenRow = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    chosenRow.current?.scrollIntoView?.({ block: "nearest" });
  }, [chosen]);
  return (
    <MenuFrame label="Blocks">
      <p className="px-2 py-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">Blocks</p>
      {entries.length === 0 ? <p className="px-2 py-2 text-sm text-muted-foreground">No matching blocks</p> : null}
      {entries.map((entry, at) => (
        <button
          key={entry.type}
          id={menuOptionId(blockId, "slash", at)}
          ref={at === chosen ? chosenRow : undefined}
          type="button"
          role="option"
          aria-selected={at === chosen}
          onMouseDown={keepFocus}
          onClick={() => onChoose(entry)}
          className={cn(
            "flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-white/10",
            at === chosen && "bg-electric-blue/15",
          )}
        >
          <img src={blockTypeImages[entry.type]} alt="" className="h-8 w-8 rounded" />
          <span className="flex flex-col">
            <span className="text-sm font-medium">{entry.label}</span>
            <span className="text-xs text-muted-foreground">{entry.description}</span>
          </span>
        </button>
      ))}
    </MenuFrame>
  );
}

export function NotePicker(props: {
  blockId: string;
  kind: "mention" | "wiki";
  heading: ReactNode;
  options: PickerOption[];
  chosen: number | null;
  empty: string | null;
  onChoose(option: PickerOption): void;
}) {
  const { blockId, kind, options, chosen } = props;
  const chosenRow = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    chosenRow.current?.scrollIntoView?.({ block: "nearest" });
  }, [chosen]);
  return (
    <MenuFrame label="Link picker">
      <p className="px-2 py-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">{props.heading}</p>
      {options.length === 0 && props.empty ? (
        <p className="px-2 py-2 text-sm text-muted-foreground">{props.empty}</p>
      ) : null}
      {options.map((option, at) => (
        <button
          key={"note" in option ? option.note.id : "create"}
          id={menuOptionId(blockId, kind, at)}
          ref={at === chosen ? chosenRow : undefined}
          type="button"
          role="option"
          aria-selected={at === chosen}
          onMouseDown={keepFocus}
          onClick={() => props.onChoose(option)}
          className={cn(
            "flex w-full rounded-md px-2 py-1.5 text-left text-sm hover:bg-white/10",
            !("note" in option) && "text-electric-violet-text",
            at === chosen && "bg-electric-blue/15",
          )}
        >
          {"note" in option ? noteTitle(option.note) : `Create "${option.create}"`}
        </button>
      ))}
    </MenuFrame>
  );
}
