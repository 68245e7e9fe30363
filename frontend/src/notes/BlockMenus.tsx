// The "/" block-type menu and the "@" and "[[" note pickers under a block.
// Pressing in them keeps the focus (and the caret) in the block.
import { useEffect, useRef, type ReactNode } from "react";
import { cn } from "../text/cn";
import type { Document } from "../backend/records";
import { noteTitle } from "../text/noteTitle";
import { blockTypeImages } from "../theme/artwork";
import { filterBlockMenu, type BlockMenuEntry } from "./blockMenu";

export const keepFocus = (event: { preventDefault(): void }) => event.preventDefault();

function MenuFrame({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div
      role="listbox"
      aria-label={label}
      onMouseDown={keepFocus}
      className="absolute left-0 top-full z-30 bg-card/95 backdrop-blur mt-1 max-h-80 w-72 overflow-y-auto rounded-lg border border-white/10 p-1 shadow-xl"
    >
      {children}
    </div>
  );
}

export function SlashMenu({ filter, chosen, onChoose }: { filter: string; chosen: number | null; onChoose(entry: BlockMenuEntry): void }) {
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
          ref={at === chosen ? chosenRow : undefined}
          type="button"
          role="option"
          aria-selected={at === chosen}
          onMouseDown={keepFocus}
          onClick={() => onChoose(entry)}
          className={cn("flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-white/10", at === chosen && "bg-electric-blue/15")}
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
  heading: ReactNode;
  notes: Document[];
  empty: string | null;
  create?: string | null;
  onChoose(doc: Document): void;
  onCreate?(title: string): void;
}) {
  const { create, onCreate } = props;
  return (
    <MenuFrame label="Link picker">
      <p className="px-2 py-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">{props.heading}</p>
      {props.notes.length === 0 && props.empty ? <p className="px-2 py-2 text-sm text-muted-foreground">{props.empty}</p> : null}
      {props.notes.map((doc) => (
        <button
          key={doc.id}
          type="button"
          role="option"
          aria-selected={false}
          onMouseDown={keepFocus}
          onClick={() => props.onChoose(doc)}
          className="flex w-full rounded-md px-2 py-1.5 text-left text-sm hover:bg-white/10"
        >
          {noteTitle(doc)}
        </button>
      ))}
      {create && onCreate ? (
        <button
          type="button"
          role="option"
          aria-selected={false}
          onMouseDown={keepFocus}
          onClick={() => onCreate(create)}
          className="flex w-full rounded-md px-2 py-1.5 text-left text-sm text-electric-violet-text hover:bg-white/10"
        >
          {`Create "${create}"`}
        </button>
      ) : null}
    </MenuFrame>
  );
}
