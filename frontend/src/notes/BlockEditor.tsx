// The body of one note: its ordered blocks, each shown by its view, with
// debounced saves, the "/" menu, the "@" and "[[" pickers, keyboard movement,
// drag to reorder, copy or move to another note, nested pages, the in-note
// search and the selection toolbar.
import { useCallback, useEffect, useMemo, useRef, useState, type DragEvent, type KeyboardEvent, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { ChevronDown, ChevronRight, ChevronUp, Copy, FilePlus2, GripVertical, Plus, Scissors, Search, Trash2, X } from "lucide-react";
import { cn } from "../shell/cn";
import { useDocumentStore } from "../shell/documentStore";
import { invoke } from "../shell/invoke";
import type { Block, Document } from "../shell/records";
import { blockTypeImages } from "../theme/artwork";
import {
  blockPlaceholders,
  filterBlockMenu,
  insertMention,
  insertWikiLink,
  openWikiLinkQuery,
  pickerNotes,
  textAfterLast,
  textBeforeSlash,
  type BlockMenuEntry,
} from "./blockMenu";
import { NotePicker, SlashMenu } from "./BlockMenus";
import { blockRowId, scrollToBlock } from "./blockRows";
import { blockTextSaver, type BlockTextSave } from "./blockSaves";
import { blockViewOf, embedTarget, nestedPageId, nestedPageLink } from "./blockViews";
import { CopyMoveDialog } from "./CopyMoveDialog";
import { EditableBlock, type EditableHandle } from "./EditableBlock";
import { EmbedView } from "./EmbedView";
import { AttachmentCard, AudioBlock, GalleryBlock, GroupHeader, NestedPageCard, VideoBlock } from "./MediaBlocks";
import { ownEntry } from "./ownEntry";
import { PendingSaves } from "./pendingSaves";
import { SelectionToolbar } from "./SelectionToolbar";
import { TableBlockEditor } from "./TableBlockEditor";
import { resolveWikiLink } from "./wikiLinks";
import { notePath } from "../shell/notePath";

export interface BlockEditorProps {
  documentId: string;
  blocks: Block[];
  onChange(blocks: Block[]): void;
  onSplit?(blockId: string): void;
}

type Picker = { blockId: string; query: string } | null;
interface SearchState {
  open: boolean;
  query: string;
  matches: Array<{ blockId: string; index: number }>;
  current: number;
}
const closedSearch: SearchState = { open: false, query: "", matches: [], current: 0 };

const TYPE_STYLES: Readonly<Record<string, string>> = {
  // The gradient spans the heading's own text, not the whole row.
  heading1: "w-fit min-w-[8rem] max-w-full bg-gradient-primary bg-clip-text text-3xl font-bold text-transparent caret-white",
  heading2: "text-2xl font-semibold text-electric-blue",
  heading3: "text-xl font-semibold text-electric-violet",
  bulletList: "pl-1",
  numberedList: "pl-6",
  quote: "border-l-4 border-white/30 pl-4 italic text-muted-foreground",
  code: "rounded-md border border-white/10 bg-black/40 p-3 font-mono text-sm",
  callout: "rounded-md border-l-4 border-electric-blue bg-electric-blue/10 p-3",
};

export function BlockEditor({ documentId, blocks, onChange, onSplit }: BlockEditorProps) {
  const navigate = useNavigate();
  const documents = useDocumentStore((s) => s.documents);
  const loadDocuments = useDocumentStore((s) => s.loadDocuments);

  const [slashMenu, setSlashMenu] = useState<{ blockId: string; filter: string } | null>(null);
  const [mentionPicker, setMentionPicker] = useState<Picker>(null);
  const [wikiPicker, setWikiPicker] = useState<Picker>(null);
  const [activeBlock, setActiveBlock] = useState<string | null>(null);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => new Set());
  const [expanded, setExpanded] = useState<Set<string>>(() => new Set());
  const [search, setSearch] = useState<SearchState>(closedSearch);
  const [dragged, setDragged] = useState<string | null>(null);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const [dialog, setDialog] = useState<{ blockId: string; mode: "copy" | "move" } | null>(null);

  const blocksRef = useRef(blocks);
  blocksRef.current = blocks;
  const handles = useRef(new Map<string, EditableHandle>());
  const focusNext = useRef<string | null>(null);
  const searchField = useRef<HTMLInputElement>(null);

  const saves = useMemo(() => {
    const store = useDocumentStore.getState();
    const save = blockTextSaver(invoke, (id) => store.autoSnapshotNote(id), () => store.markSaved());
    return new PendingSaves<BlockTextSave>((blockId, value) => save(blockId, value));
  }, []);

  // Every pending save is sent when the note changes or the editor closes.
  useEffect(() => () => saves.flushAll(), [documentId, saves]);

  useEffect(() => {
    if (useDocumentStore.getState().documents.length === 0) void loadDocuments();
  }, [loadDocuments]);

  useEffect(() => {
    const id = focusNext.current;
    if (id === null) return;
    const handle = handles.current.get(id);
    if (handle) {
      focusNext.current = null;
      handle.focus("end");
    }
  });

  const handUp = useCallback(
    (next: Block[]) => {
      blocksRef.current = next;
      onChange(next);
    },
    [onChange],
  );

  const replaceBlock = (id: string, fields: Partial<Block>) =>
    handUp(blocksRef.current.map((block) => (block.id === id ? { ...block, ...fields } : block)));

  /** A text change: shown at once, saved after the quiet time (or at once). */
  const changeText = (block: Block, text: string, now = false) => {
    replaceBlock(block.id, { content: text });
    const save = { noteId: documentId, text };
    if (now) saves.sendNow(block.id, save);
    else saves.schedule(block.id, save);
  };

  const renumber = async (list: Block[], always: boolean) => {
    for (const [index, block] of list.entries()) {
      if (always || block.position !== index) await invoke("update_block", { id: block.id, position: index });
    }
  };

  const withIndexPositions = (list: Block[]) => list.map((block, index) => (block.position === index ? block : { ...block, position: index }));

  const addBlock = async (afterId: string | null) => {
    const current = blocksRef.current;
    const afterIndex = afterId === null ? -1 : current.findIndex((block) => block.id === afterId);
    const position = afterId === null || afterIndex < 0 ? current.length : afterIndex + 1;
    try {
      const created = await invoke("create_block", { documentId, blockType: "text", content: "", position, parentId: null });
      const latest = blocksRef.current;
      const at = Math.min(position, latest.length);
      const inserted = [...latest.slice(0, at), created, ...latest.slice(at)];
      focusNext.current = created.id;
      handUp(withIndexPositions(inserted));
      await renumber(inserted, false);
    } catch (failure) {
      console.error("Failed to add block:", failure);
    }
  };

  const deleteBlock = async (block: Block, focusPrevious = false) => {
    saves.drop(block.id);
    const index = blocksRef.current.findIndex((b) => b.id === block.id);
    try {
      await invoke("delete_block", { id: block.id });
      const remaining = blocksRef.current.filter((b) => b.id !== block.id);
      const previous = remaining[index - 1];
      if (focusPrevious && previous) focusNext.current = previous.id;
      handUp(remaining);
    } catch (failure) {
      console.error("Failed to delete block:", failure);
    }
  };

  /** Rewrites a block's current text (the element's while it is edited) and puts the result in the element. */
  const rewriteText = (block: Block, rewrite: (text: string) => string): string => {
    const handle = handles.current.get(block.id);
    const text = rewrite(handle ? handle.text() : block.content);
    handle?.setText(text);
    return text;
  };

  const applyType = async (block: Block, entry: BlockMenuEntry) => {
    saves.drop(block.id);
    const text = rewriteText(block, textBeforeSlash);
    setSlashMenu(null);
    replaceBlock(block.id, { block_type: entry.type, content: text });
    try {
      await invoke("update_block", { id: block.id, blockType: entry.type, content: text });
    } catch (failure) {
      console.error("Failed to change block type:", failure);
    }
  };

  const chooseMention = (block: Block, doc: Document) => {
    const text = rewriteText(block, (old) => insertMention(old, doc));
    setMentionPicker(null);
    changeText(block, text, true);
  };

  const chooseWikiLink = (block: Block, title: string) => {
    const text = rewriteText(block, (old) => insertWikiLink(old, title));
    setWikiPicker(null);
    changeText(block, text, true);
  };

  const onBlockInput = (block: Block, text: string) => {
    const anyOpen = slashMenu !== null || mentionPicker !== null || wikiPicker !== null;
    if (slashMenu?.blockId === block.id) setSlashMenu({ blockId: block.id, filter: textAfterLast(text, "/") });
    if (mentionPicker?.blockId === block.id) setMentionPicker({ blockId: block.id, query: textAfterLast(text, "@") });
    const wikiQuery = openWikiLinkQuery(text);
    if (wikiPicker?.blockId === block.id && wikiQuery !== null) setWikiPicker({ blockId: block.id, query: wikiQuery });
    if (!anyOpen && wikiQuery !== null) setWikiPicker({ blockId: block.id, query: wikiQuery });
    changeText(block, text);
  };

  const onBlockKey = (block: Block, index: number, event: KeyboardEvent<HTMLDivElement>, handle: EditableHandle) => {
    const key = event.key;
    if (slashMenu?.blockId === block.id) {
      if (key === "Escape") {
        setSlashMenu(null);
        return;
      }
      if (key === "Enter") {
        event.preventDefault();
        const first = filterBlockMenu(slashMenu.filter)[0];
        if (first) void applyType(block, first);
        return;
      }
    }
    if (key === "Escape" && (mentionPicker?.blockId === block.id || wikiPicker?.blockId === block.id)) {
      setMentionPicker(null);
      setWikiPicker(null);
      return;
    }
    if (key === "/" && slashMenu === null) {
      setSlashMenu({ blockId: block.id, filter: "" });
      return;
    }
    if (key === "@" && mentionPicker === null) {
      setMentionPicker({ blockId: block.id, query: "" });
      return;
    }
    if (key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      void addBlock(block.id);
      return;
    }
    if (key === "Backspace" && handle.text() === "" && blocksRef.current.length > 1) {
      event.preventDefault();
      void deleteBlock(block, true);
      return;
    }
    if (key === "ArrowUp" || key === "ArrowDown") {
      const neighbour = blocksRef.current[key === "ArrowUp" ? index - 1 : index + 1];
      const target = neighbour ? handles.current.get(neighbour.id) : undefined;
      if (target) {
        event.preventDefault();
        target.focus("end");
      }
    }
  };

  const closeMenusOf = (blockId: string) => {
    setSlashMenu((menu) => (menu?.blockId === blockId ? null : menu));
    setMentionPicker((picker) => (picker?.blockId === blockId ? null : picker));
    setWikiPicker((picker) => (picker?.blockId === blockId ? null : picker));
  };

  const toggleTask = async (block: Block) => {
    const completed = block.props.completed !== true;
    replaceBlock(block.id, { props: { completed } });
    try {
      await invoke("update_block", { id: block.id, content: block.content, props: { completed } });
    } catch (failure) {
      console.error("Failed to update block:", failure);
    }
  };

  // A click on a wiki link's chip opens the note it names; a link that names
  // no live note is edited like the rest of the text.
  const followWikiLink = (inner: string): boolean => {
    const target = resolveWikiLink(useDocumentStore.getState().documents, inner);
    if (!target) return false;
    navigate(notePath(target.id));
    return true;
  };

  const createNestedPage = async (block: Block) => {
    try {
      const page = await invoke("create_document", { title: "New Nested Page", folderId: null, templateId: "" });
      changeText(block, nestedPageLink(page.id), true);
      navigate(notePath(page.id));
    } catch (failure) {
      console.error("Failed to create nested page:", failure);
    }
  };

  // Drag to reorder.
  const onDragStart = (event: DragEvent, block: Block) => {
    setDragged(block.id);
    event.dataTransfer.setData("text/plain", block.id);
    event.dataTransfer.effectAllowed = "move";
  };
  const onDrop = async (event: DragEvent, target: Block) => {
    event.preventDefault();
    setDropTarget(null);
    const source = dragged;
    setDragged(null);
    const list = blocksRef.current;
    const from = list.findIndex((block) => block.id === source);
    const to = list.findIndex((block) => block.id === target.id);
    if (source === null || from < 0 || to < 0 || from === to) return;
    const moved = [...list];
    const [block] = moved.splice(from, 1);
    moved.splice(to, 0, block as Block);
    try {
      await renumber(moved, true);
    } catch (failure) {
      console.error("Failed to reorder blocks:", failure);
    }
    handUp(withIndexPositions(moved));
  };

  // In-note search.
  const runSearch = (query: string) => {
    const wanted = query.toLowerCase();
    const matches =
      query.trim() === ""
        ? []
        : blocksRef.current
            .map((block, index) => ({ blockId: block.id, index, hit: block.content.toLowerCase().includes(wanted) }))
            .filter((match) => match.hit)
            .map(({ blockId, index }) => ({ blockId, index }));
    setSearch({ open: true, query, matches, current: 0 });
    if (matches[0]) scrollToBlock(matches[0].blockId, "center");
  };
  const stepSearch = (step: number) =>
    setSearch((state) => {
      if (state.matches.length === 0) return state;
      const current = (state.current + step + state.matches.length) % state.matches.length;
      const match = state.matches[current];
      if (match) scrollToBlock(match.blockId, "center");
      return { ...state, current };
    });

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "f") {
        event.preventDefault();
        setSearch((state) => ({ ...state, open: true }));
        requestAnimationFrame(() => searchField.current?.focus());
        return;
      }
      if (event.key === "Escape") setSearch((state) => (state.open ? closedSearch : state));
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);


  const matchOf = (blockId: string) => search.matches.findIndex((match) => match.blockId === blockId);
  const searchText = search.open ? search.query : "";

  const renderView = (block: Block, index: number) => {
    const onText = (text: string) => changeText(block, text);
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
            expanded={expanded.has(block.id)}
            onToggle={() => setExpanded((set) => flipped(set, block.id))}
          />
        );
      case "attachment":
        return <AttachmentCard text={block.content} onText={onText} />;
      case "nestedPage":
        return (
          <NestedPageCard
            onOpen={() => {
              const id = nestedPageId(block.content);
              if (id) navigate(notePath(id));
            }}
            onMove={() => setDialog({ blockId: block.id, mode: "move" })}
            onDelete={() => void deleteBlock(block)}
          />
        );
      case "table":
        return <TableBlockEditor block={block} />;
      case "embed":
        return <EmbedView target={embedTarget(block.content) ?? ""} onRemove={() => changeText(block, "")} />;
      case "editable": {
        const completed = block.block_type === "task" && block.props.completed === true;
        return (
          <div className="flex w-full items-start">
            {block.block_type === "bulletList" ? <span className="mr-2 select-none pl-5 text-electric-blue">•</span> : null}
            <EditableBlock
              blockId={block.id}
              text={block.content}
              placeholder={ownEntry(blockPlaceholders, block.block_type) ?? ""}
              search={searchText}
              className={cn(ownEntry(TYPE_STYLES, block.block_type), completed && "text-muted-foreground line-through opacity-60")}
              onFocus={() => setActiveBlock(block.id)}
              onInput={(text) => onBlockInput(block, text)}
              onBlur={() => {
                saves.flush(block.id);
                closeMenusOf(block.id);
              }}
              onFollowLink={followWikiLink}
              onKeyDown={(event, handle) => onBlockKey(block, index, event, handle)}
              register={(handle) => {
                if (handle) handles.current.set(block.id, handle);
                else handles.current.delete(block.id);
              }}
            />
          </div>
        );
      }
    }
  };

  const searchBar = search.open ? (
    <div className="sticky top-0 z-20 mb-3 flex items-center gap-2 rounded-lg border border-white/10 bg-card/95 p-2 shadow-lg backdrop-blur">
      <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
      <input
        ref={searchField}
        value={search.query}
        placeholder="Search in document..."
        aria-label="Search in document"
        onChange={(event) => runSearch(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            stepSearch(event.shiftKey ? -1 : 1);
          }
        }}
        className="min-w-0 flex-1 bg-transparent text-sm outline-none"
      />
      {search.matches.length > 0 ? (
        <span className="text-xs tabular-nums text-muted-foreground">{`${search.current + 1} / ${search.matches.length}`}</span>
      ) : null}
      <button type="button" title="Previous match (Shift+Enter)" aria-label="Previous match (Shift+Enter)" onClick={() => stepSearch(-1)} className="rounded p-1 hover:bg-white/10">
        <ChevronUp className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" title="Next match (Enter)" aria-label="Next match (Enter)" onClick={() => stepSearch(1)} className="rounded p-1 hover:bg-white/10">
        <ChevronDown className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" title="Close (Esc)" aria-label="Close (Esc)" onClick={() => setSearch(closedSearch)} className="rounded p-1 hover:bg-white/10">
        <X className="h-4 w-4" aria-hidden />
      </button>
    </div>
  ) : null;

  const renderMenus = (block: Block) => (
    <>
      {slashMenu?.blockId === block.id ? (
        <SlashMenu filter={slashMenu.filter} onChoose={(entry) => void applyType(block, entry)} />
      ) : null}
      {mentionPicker?.blockId === block.id ? (
        <NotePicker
          heading={<>Link to document</>}
          notes={pickerNotes(documents, mentionPicker.query)}
          empty="No documents found"
          onChoose={(doc) => chooseMention(block, doc)}
        />
      ) : null}
      {wikiPicker?.blockId === block.id ? (
        <NotePicker
          heading={
            <>
              <span className="font-mono text-electric-violet">[[</span> Link to page
            </>
          }
          notes={pickerNotes(documents, wikiPicker.query)}
          empty={wikiPicker.query === "" ? "Type to search or create a page" : null}
          create={wikiPicker.query === "" ? null : wikiPicker.query}
          onChoose={(doc) => chooseWikiLink(block, doc.title)}
          onCreate={(title) => chooseWikiLink(block, title)}
        />
      ) : null}
    </>
  );

  const dialogBlock = dialog ? blocks.find((block) => block.id === dialog.blockId) : undefined;

  return (
    <div className="relative flex flex-col" data-block-editor={documentId}>
      {searchBar}
      {blocks.length === 0 ? (
        <div className="flex flex-col items-start gap-3 rounded-lg border border-dashed border-white/15 p-6 text-muted-foreground">
          <p>Press Enter to start typing</p>
          <button
            type="button"
            onClick={() => void addBlock(null)}
            className="rounded-md bg-gradient-primary px-3 py-1.5 text-sm text-white shadow-glow-blue"
          >
            Create first block
          </button>
        </div>
      ) : null}
      {blocks.map((block, index) => {
        const match = matchOf(block.id);
        const typeImage = ownEntry(blockTypeImages, block.block_type);
        return (
          <div
            key={block.id}
            id={blockRowId(block.id)}
            data-block-type={block.block_type}
            onMouseEnter={() => setActiveBlock(block.id)}
            onDragOver={(event) => {
              if (dragged === null) return;
              event.preventDefault();
              setDropTarget(block.id);
            }}
            onDragLeave={() => setDropTarget((target) => (target === block.id ? null : target))}
            onDrop={(event) => void onDrop(event, block)}
            className={cn(
              "group/row relative flex items-start gap-1 rounded-md border-t-2 border-transparent py-1 pl-1 pr-2",
              activeBlock === block.id && "bg-white/[0.02]",
              dropTarget === block.id && "border-electric-blue",
              match >= 0 && "ring-1 ring-sun/40",
              match >= 0 && match === search.current && "ring-2 ring-sun",
            )}
          >
            <div className="flex shrink-0 items-center gap-1 pt-1 opacity-60 transition group-hover/row:opacity-100">
              <span
                draggable
                title="Drag to reorder"
                aria-label="Drag to reorder"
                onDragStart={(event) => onDragStart(event, block)}
                onDragEnd={() => {
                  setDragged(null);
                  setDropTarget(null);
                }}
                className="cursor-grab text-muted-foreground"
              >
                <GripVertical className="h-4 w-4" aria-hidden />
              </span>
              {typeImage ? (
                <img src={typeImage} alt="" className="h-5 w-5 rounded" draggable={false} />
              ) : null}
              {block.block_type === "task" ? (
                <input
                  type="checkbox"
                  aria-label="Done"
                  checked={block.props.completed === true}
                  onChange={() => void toggleTask(block)}
                  className="h-4 w-4 accent-electric-blue"
                />
              ) : null}
              {block.block_type === "toggle" ? (
                <button
                  type="button"
                  aria-label={collapsed.has(block.id) ? "Expand" : "Collapse"}
                  onClick={() => setCollapsed((set) => flipped(set, block.id))}
                  className="text-muted-foreground"
                >
                  {collapsed.has(block.id) ? <ChevronRight className="h-4 w-4" aria-hidden /> : <ChevronDown className="h-4 w-4" aria-hidden />}
                </button>
              ) : null}
            </div>
            <div className="relative min-w-0 flex-1">
              {renderView(block, index)}
              {renderMenus(block)}
            </div>
            <div className="flex shrink-0 items-center gap-0.5 pt-1 opacity-0 transition group-hover/row:opacity-100">
              <RowButton label="Add block below" onClick={() => void addBlock(block.id)}>
                <Plus className="h-4 w-4" aria-hidden />
              </RowButton>
              <RowButton label="Create nested page" onClick={() => void createNestedPage(block)}>
                <FilePlus2 className="h-4 w-4" aria-hidden />
              </RowButton>
              <RowButton label="Copy to another document" onClick={() => setDialog({ blockId: block.id, mode: "copy" })}>
                <Copy className="h-4 w-4" aria-hidden />
              </RowButton>
              {onSplit ? (
                <RowButton label="Split here: move this block and everything after it into a new note" onClick={() => onSplit(block.id)}>
                  <Scissors className="h-4 w-4" aria-hidden />
                </RowButton>
              ) : null}
              <RowButton label="Delete block" danger onClick={() => void deleteBlock(block)}>
                <Trash2 className="h-4 w-4" aria-hidden />
              </RowButton>
            </div>
          </div>
        );
      })}
      {blocks.length > 0 ? (
        <button
          type="button"
          onClick={() => void addBlock(null)}
          className="mt-2 flex w-fit items-center gap-1 rounded-md px-2 py-1 text-sm text-muted-foreground hover:bg-white/5 hover:text-foreground"
        >
          <Plus className="h-4 w-4" aria-hidden />
          Add block
        </button>
      ) : null}
      <SelectionToolbar />
      {dialog && dialogBlock ? (
        <CopyMoveDialog
          mode={dialog.mode}
          block={dialogBlock}
          documents={documents}
          onClose={() => setDialog(null)}
          onDone={(moved) => {
            setDialog(null);
            if (moved) {
              saves.drop(moved.id);
              handUp(blocksRef.current.filter((b) => b.id !== moved.id));
            }
          }}
        />
      ) : null}
    </div>
  );
}

function flipped(set: Set<string>, id: string): Set<string> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

function RowButton(props: { label: string; onClick(): void; danger?: boolean; children: ReactNode }) {
  return (
    <button
      type="button"
      title={props.label}
      aria-label={props.label}
      onClick={props.onClick}
      className={cn(
        "rounded p-1 text-muted-foreground hover:bg-white/10 hover:text-foreground",
        props.danger && "hover:bg-destructive/20 hover:text-destructive",
      )}
    >
      {props.children}
    </button>
  );
}
