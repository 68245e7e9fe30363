// One row of the block editor: the handle and type marks on the left, the
// block's view with its menus, and the row's buttons on the right. A row
// renders again only when its own block or its own part of the editor's state
// changes, so a key typed in one block of a long note renders that row alone.
// A row holds no SVG while it is at rest (its handle is a background picture,
// its buttons' icons are drawn while it is hovered or focused): the browser
// spends time on every frame on each SVG in the page, shown or not.
import { memo, useState, type DragEvent, type FocusEvent, type KeyboardEvent } from "react";
import { ChevronDown, ChevronRight, Copy, FilePlus2, Plus, Scissors, Trash2, type LucideIcon } from "lucide-react";
import { cn } from "../../text/cn";
import type { Block, Document } from "../../backend/records";
import { blockTypeImages } from "../../theme/artwork";
import { blockKindName, blockPlaceholders, pickerOptions, taskBoxName, type BlockMenuEntry } from "./blockMenu";
import { menuOptionId, NotePicker, SlashMenu } from "./BlockMenus";
import { BLOCK_VIEW_ATTRIBUTE, blockRowId } from "./blockRows";
import { blockViewOf, embedTarget } from "./blockViews";
import { EditableBlock, type EditableHandle } from "./EditableBlock";
import { EmbedView } from "./EmbedView";
import { AttachmentCard, AudioBlock, GalleryBlock, GroupHeader, NestedPageCard, VideoBlock } from "./MediaBlocks";
import { ownEntry } from "../ownEntry";
import { TableBlockEditor } from "../table/TableBlockEditor";
import { IconButton } from "../../ui/IconButton";

/** What a row asks of the editor; the same object for every row and every render. */
export interface RowActions {
  text(id: string, text: string): void;
  input(id: string, text: string): void;
  key(id: string, event: KeyboardEvent<HTMLDivElement>, handle: EditableHandle): void;
  focused(id: string): void;
  blurred(id: string): void;
  hovered(id: string): void;
  register(id: string, handle: EditableHandle | null): void;
  followLink(inner: string): boolean;
  chooseType(id: string, entry: BlockMenuEntry): void;
  chooseMention(id: string, doc: Document): void;
  chooseWikiLink(id: string, title: string): void;
  toggleTask(id: string): void;
  toggleCollapsed(id: string): void;
  toggleExpanded(id: string): void;
  openNested(id: string): void;
  openDialog(id: string, mode: "copy" | "move"): void;
  remove(id: string): void;
  addBelow(id: string): void;
  nestedPage(id: string): void;
  split(id: string): void;
  dragStart(event: DragEvent, id: string): void;
  dragEnd(): void;
  dragOver(event: DragEvent, id: string): void;
  dragLeave(id: string): void;
  drop(event: DragEvent, id: string): void;
  /** Sends a write for the block in turn with its other writes (see LocalBlockIds.write). */
  write<T>(id: string, send: (stored: string) => Promise<T>): Promise<T | undefined>;
}

export type SearchMark = "none" | "match" | "current";

export interface BlockRowProps {
  block: Block;
  active: boolean;
  dropTarget: boolean;
  mark: SearchMark;
  search: string;
  collapsed: boolean;
  expanded: boolean;
  /** The filter of this block's "/" menu, or null when it is closed. */
  slashFilter: string | null;
  /** The "/" menu's entry chosen with the arrows, or none. */
  slashChosen: number | null;
  /** The queries of this block's "@" and "[[" pickers, or null when closed. */
  mentionQuery: string | null;
  wikiQuery: string | null;
  /** The pickers' options chosen with the arrows, or none. */
  mentionChosen: number | null;
  wikiChosen: number | null;
  /** The notes the pickers offer (passed only while one of this row's pickers is open). */
  documents: readonly Document[];
  canSplit: boolean;
  actions: RowActions;
}

// The keys that move a block among its neighbours, told to screen readers on its text field.
const MOVE_KEYS = "Alt+Shift+ArrowUp Alt+Shift+ArrowDown";

const TYPE_STYLES: Readonly<Record<string, string>> = {
  // The gradient spans the heading's own text, not the whole row.
  heading1:
    "w-fit min-w-[8rem] max-w-full bg-gradient-primary bg-clip-text text-3xl font-bold text-transparent caret-white",
  heading2: "text-2xl font-semibold text-electric-blue",
  heading3: "text-xl font-semibold text-electric-violet",
  bulletList: "pl-1",
  numberedList: "pl-6",
  quote: "border-l-4 border-white/30 pl-4 italic text-muted-foreground",
  code: "rounded-md border border-white/10 bg-black/40 p-3 font-mono text-sm",
  callout: "rounded-md border-l-4 border-electric-blue bg-electric-blue/10 p-3",
};

/** The id of the option the arrows chose in the row's open menu (the keys work in the page picker when both pickers are open). */
function chosenOptionId({
  block,
  slashChosen,
  mentionQuery,
  mentionChosen,
  wikiQuery,
  wikiChosen,
}: BlockRowProps): string | undefined {
  if (slashChosen !== null) return menuOptionId(block.id, "slash", slashChosen);
  if (wikiQuery !== null) return wikiChosen === null ? undefined : menuOptionId(block.id, "wiki", wikiChosen);
  if (mentionQuery !== null && mentionChosen !== null) return menuOptionId(block.id, "mention", mentionChosen);
  return undefined;
}

function BlockView({
  block,
  search,
  expanded,
  actions,
  chosenOption,
}: Pick<BlockRowProps, "block" | "search" | "expanded" | "actions"> & { chosenOption: string | undefined }) {
  const id = block.id;
  const onText = (text: string) => actions.text(id, text);
  switch (blockViewOf(block)) {
    case "video":
      return <VideoBlock text={block.content} onText={onText} />;
    case "audio":
      return <AudioBlock text={block.content} onText={onText} />;
    case "gallery":
      return <GalleryBlock text={block.content} onText={onText} />;
    case "group":
      return (
        <GroupHeader
          text={block.content}
          expanded={expanded}
          onToggle={() => actions.toggleExpanded(id)}
          onText={onText}
        />
      );
    case "attachment":
      return <AttachmentCard text={block.content} onText={onText} />;
    case "nestedPage":
      return (
        <NestedPageCard
          onOpen={() => actions.openNested(id)}
          onMove={() => actions.openDialog(id, "move")}
          onDelete={() => actions.remove(id)}
        />
      );
    case "table":
      return <TableBlockEditor block={block} write={(send) => actions.write(id, send)} />;
    case "embed":
      return <EmbedView target={embedTarget(block.content) ?? ""} onRemove={() => onText("")} />;
    case "editable": {
      const completed = block.block_type === "task" && block.props.completed === true;
      return (
        <div className="flex w-full items-start">
          {block.block_type === "bulletList" ? (
            <span className="mr-2 select-none pl-5 text-electric-blue">•</span>
          ) : null}
          <EditableBlock
            blockId={id}
            text={block.content}
            label={blockKindName(block.block_type)}
            keyShortcuts={MOVE_KEYS}
            placeholder={ownEntry(blockPlaceholders, block.block_type) ?? ""}
            search={search}
            chosenOption={chosenOption}
            className={cn(ownEntry(TYPE_STYLES, block.block_type), completed && "text-muted-foreground line-through")}
            onFocus={() => actions.focused(id)}
            onInput={(text) => actions.input(id, text)}
            onBlur={() => actions.blurred(id)}
            onFollowLink={actions.followLink}
            onKeyDown={(event, handle) => actions.key(id, event, handle)}
            register={(handle) => actions.register(id, handle)}
          />
        </div>
      );
    }
  }
}

function Menus({
  block,
  slashFilter,
  slashChosen,
  mentionQuery,
  mentionChosen,
  wikiQuery,
  wikiChosen,
  documents,
  actions,
}: BlockRowProps) {
  const id = block.id;
  return (
    <>
      {slashFilter !== null ? (
        <SlashMenu
          blockId={id}
          filter={slashFilter}
          chosen={slashChosen}
          onChoose={(entry) => actions.chooseType(id, entry)}
        />
      ) : null}
      {mentionQuery !== null ? (
        <NotePicker
          blockId={id}
          kind="mention"
          heading={<>Link to document</>}
          options={pickerOptions(documents, mentionQuery, false)}
          chosen={mentionChosen}
          empty="No documents found"
          onChoose={(option) => {
            if ("note" in option) actions.chooseMention(id, option.note);
          }}
        />
      ) : null}
      {wikiQuery !== null ? (
        <NotePicker
          blockId={id}
          kind="wiki"
          heading={
            <>
              <span className="font-mono text-electric-violet">[[</span> Link to page
            </>
          }
          options={pickerOptions(documents, wikiQuery, true)}
          chosen={wikiChosen}
          empty={wikiQuery === "" ? "Type to search or create a page" : null}
          onChoose={(option) => actions.chooseWikiLink(id, "note" in option ? option.note.title : option.create)}
        />
      ) : null}
    </>
  );
}

/**
 * Whether the row is hovered or holds the focus (the states in which its
 * buttons show), and the row's handlers that follow it. `onHover` runs when
 * the pointer enters the row.
 */
function useRowReveal(onHover: () => void) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const revealHandlers = {
    onMouseEnter: () => {
      setHovered(true);
      onHover();
    },
    onMouseLeave: () => setHovered(false),
    onFocus: () => setFocused(true),
    // Focus moving between the row's own elements keeps it revealed.
    onBlur: (event: FocusEvent<HTMLDivElement>) => {
      if (!(event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)))
        setFocused(false);
    },
  };
  return { revealed: hovered || focused, revealHandlers };
}

/** The buttons on the right of a row, in their order. */
function rowButtons(id: string, actions: RowActions, canSplit: boolean) {
  const buttons: { label: string; look: "plain" | "danger"; Icon: LucideIcon; onClick(): void }[] = [
    { label: "Add block below", look: "plain", Icon: Plus, onClick: () => actions.addBelow(id) },
    { label: "Create nested page", look: "plain", Icon: FilePlus2, onClick: () => actions.nestedPage(id) },
    { label: "Copy to another document", look: "plain", Icon: Copy, onClick: () => actions.openDialog(id, "copy") },
  ];
  if (canSplit) {
    const label = "Split here: move this block and everything after it into a new note";
    buttons.push({ label, look: "plain", Icon: Scissors, onClick: () => actions.split(id) });
  }
  buttons.push({ label: "Delete block", look: "danger", Icon: Trash2, onClick: () => actions.remove(id) });
  return buttons;
}

export const BlockRow = memo(function BlockRow(props: BlockRowProps) {
  const { block, actions, collapsed } = props;
  const id = block.id;
  const typeImage = ownEntry(blockTypeImages, block.block_type);
  const { revealed, revealHandlers } = useRowReveal(() => actions.hovered(id));
  return (
    <div
      id={blockRowId(id)}
      data-block-type={block.block_type}
      {...revealHandlers}
      onDragOver={(event) => actions.dragOver(event, id)}
      onDragLeave={() => actions.dragLeave(id)}
      onDrop={(event) => actions.drop(event, id)}
      className={cn(
        "group/row relative flex items-start gap-1 rounded-md border-t-2 border-transparent py-1 pl-1 pr-2",
        props.active && "bg-white/[0.02]",
        props.dropTarget && "border-electric-blue",
        props.mark !== "none" && "ring-1 ring-sun/40",
        props.mark === "current" && "ring-2 ring-sun",
      )}
    >
      <div className="flex shrink-0 items-center gap-1 pt-1 opacity-60 transition group-hover/row:opacity-100">
        {/* For the pointer only: the keyboard moves a block with Alt+Shift+ArrowUp/ArrowDown. */}
        <span
          draggable
          title="Drag to reorder"
          aria-hidden
          onDragStart={(event) => actions.dragStart(event, id)}
          onDragEnd={actions.dragEnd}
          className="block-grip cursor-grab"
        />
        {/* The picture's own corners are rounded and clear: a rounded clip here would
            be one more clip per row for the browser to layer on every frame. */}
        {typeImage ? <img src={typeImage} alt="" className="h-5 w-5" draggable={false} /> : null}
        {block.block_type === "task" ? (
          <input
            type="checkbox"
            aria-label={taskBoxName(block.content)}
            checked={block.props.completed === true}
            onChange={() => actions.toggleTask(id)}
            className="h-4 w-4 accent-electric-blue"
          />
        ) : null}
        {block.block_type === "toggle" ? (
          <IconButton
            label={collapsed ? "Expand" : "Collapse"}
            title={null}
            onClick={() => actions.toggleCollapsed(id)}
            className="text-muted-foreground"
          >
            {collapsed ? (
              <ChevronRight className="h-4 w-4" aria-hidden />
            ) : (
              <ChevronDown className="h-4 w-4" aria-hidden />
            )}
          </IconButton>
        ) : null}
      </div>
      <div className="relative min-w-0 flex-1">
        <div {...{ [BLOCK_VIEW_ATTRIBUTE]: "" }}>
          <BlockView
            block={block}
            search={props.search}
            expanded={props.expanded}
            actions={actions}
            chosenOption={chosenOptionId(props)}
          />
        </div>
        <Menus {...props} />
      </div>
      {/* Shown while the row is hovered or holds the focus. Each button keeps its
          size (24 px) but holds its icon only while the row is revealed: an SVG
          in the page costs the browser work on every frame, shown or not, and
          a long note would hold thousands. */}
      <div className="invisible flex shrink-0 items-center gap-0.5 pt-1 group-focus-within/row:visible group-hover/row:visible [&>button]:h-6 [&>button]:w-6">
        {rowButtons(id, actions, props.canSplit).map(({ label, look, Icon, onClick }) => (
          <IconButton key={label} look={look} label={label} onClick={onClick}>
            {revealed ? <Icon className="h-4 w-4" aria-hidden /> : null}
          </IconButton>
        ))}
      </div>
    </div>
  );
});
