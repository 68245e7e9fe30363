// The body of one note: its ordered blocks, each shown by its view, with
// debounced saves, the "/" menu, the "@" and "[[" pickers (linkPickers.ts),
// keyboard movement, drag to reorder (blockDrag.ts), copy or move to another
// note, nested pages, the in-note search (InNoteSearch.tsx) and the selection
// toolbar.
//
// Two things keep typing instant however long the note: each row is a
// memoised `BlockRow` that renders again only when its own block or state
// changes, and a block the editor makes is shown and focused at once under a
// local id (`LocalBlockIds`), so the keys that follow Enter land in it before
// the back-end has answered. A new order is stored with one `reorder_blocks`.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router-dom";
import { Plus } from "lucide-react";
import { useDocumentStore } from "../shell/documentStore";
import { blockClient } from "../shell/clients/blockClient";
import { documentClient } from "../shell/clients/documentClient";
import { invoke } from "../shell/invoke";
import type { Block, Document } from "../shell/records";
import { blockMenuFilter, filterBlockMenu, insertMention, insertWikiLink, opensBlockMenu, textBeforeSlash, type BlockMenuEntry } from "./blockMenu";
import { useBlockDrag } from "./blockDrag";
import { insertAt, moveTo, orderIsStored, withPlaces } from "./blockOrder";
import { BlockRow, type RowActions } from "./BlockRow";
import { blockRowId, firstFieldOf } from "./blockRows";
import { blockTextSaver, type BlockTextSave } from "./blockSaves";
import { nestedPageId, nestedPageLink } from "./blockViews";
import { CopyMoveDialog } from "./CopyMoveDialog";
import type { EditableHandle } from "./EditableBlock";
import { movedChoice } from "../shell/listChoice";
import { useInNoteSearch } from "./InNoteSearch";
import { useLinkPickers } from "./linkPickers";
import { LocalBlockIds } from "./localBlockIds";
import { PendingSaves } from "./pendingSaves";
import { SelectionToolbar } from "./SelectionToolbar";
import { propsWithDefaultTable } from "./tableOps";
import { resolveWikiLink } from "./wikiLinks";
import { notePath } from "../shell/notePath";

export interface BlockEditorProps {
  documentId: string;
  blocks: Block[];
  onChange(blocks: Block[]): void;
  onSplit?(blockId: string): void;
}

const noDocuments: readonly Document[] = [];

/** Runs `run` once the next frame has been painted; answers a function that cancels it. */
function afterPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
  };
}

/** An object whose methods call the latest render's functions: one identity for the editor's whole life. */
function useStableActions<T extends object>(latest: T): T {
  const ref = useRef(latest);
  ref.current = latest;
  return useMemo(() => {
    const stable = {} as Record<string, unknown>;
    for (const name of Object.keys(latest)) {
      stable[name] = (...args: unknown[]) => (ref.current as Record<string, (...a: unknown[]) => unknown>)[name]?.(...args);
    }
    // The names are fixed at the first render; only the functions behind them change.
    return stable as T;
  }, []);
}

export function BlockEditor({ documentId, blocks, onChange, onSplit }: BlockEditorProps) {
  const navigate = useNavigate();
  const documents = useDocumentStore((s) => s.documents);
  const loadDocuments = useDocumentStore((s) => s.loadDocuments);

  // The "/" menu: its block, the text typed after the slash and the entry the arrows chose (none yet).
  const [slashMenu, setSlashMenu] = useState<{ blockId: string; filter: string; chosen: number | null } | null>(null);
  const [activeBlock, setActiveBlock] = useState<string | null>(null);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => new Set());
  const [expanded, setExpanded] = useState<Set<string>>(() => new Set());
  const [dialog, setDialog] = useState<{ blockId: string; mode: "copy" | "move" } | null>(null);

  // The editor's latest list: the page's, with the text typed since the last hand-up laid over it.
  const blocksRef = useRef(blocks);
  const typedSince = useRef(new Map<string, string>());
  const shownBlocks = useRef(blocks);
  if (shownBlocks.current !== blocks) {
    shownBlocks.current = blocks;
    blocksRef.current = withTyped(blocks, typedSince.current);
  }
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  // The note shown now: an answer that comes after another note was opened changes nothing here.
  const noteRef = useRef(documentId);
  noteRef.current = documentId;
  const handles = useRef(new Map<string, EditableHandle>());
  const focusNext = useRef<string | null>(null);
  const ids = useMemo(() => new LocalBlockIds(), []);
  const pickers = useLinkPickers(ids);
  const search = useInNoteSearch(blocksRef);

  // A block's text is one of the block's writes, sent in turn once the block
  // is stored; the save counts as in flight from the start, waiting included.
  const saves = useMemo(() => {
    const store = useDocumentStore.getState();
    const save = blockTextSaver(invoke, (id) => store.autoSnapshotNote(id), () => store.markSaved());
    return new PendingSaves<BlockTextSave>((key, value) => ids.write(key, (id) => save(id, value)));
  }, [ids]);

  // Every pending save is sent when the note changes or the editor closes.
  useEffect(() => () => saves.flushAll(), [documentId, saves]);

  useEffect(() => {
    if (useDocumentStore.getState().documents.length === 0) void loadDocuments();
  }, [loadDocuments]);

  // A block just made takes the focus in the same commit that shows it.
  useLayoutEffect(() => {
    const id = focusNext.current;
    if (id === null) return;
    const handle = handles.current.get(id);
    if (handle) {
      focusNext.current = null;
      handle.focus("end");
    }
  });

  // Typed text is handed up to the page once the key's frame is painted, not
  // in the key's own handling: the page's other parts (the outline, the word
  // count) follow a frame later and the key shows at once however long the
  // note. The editor's own list is always the latest; every other change, a
  // lost focus and a note change hand it up at once.
  const handUpLater = useRef<(() => void) | null>(null);
  const cancelHandUpLater = () => {
    handUpLater.current?.();
    handUpLater.current = null;
  };
  useEffect(
    () => () => {
      cancelHandUpLater();
      typedSince.current.clear();
    },
    [documentId],
  );

  const handUp = (next: Block[]) => {
    cancelHandUpLater();
    typedSince.current.clear();
    blocksRef.current = next;
    onChangeRef.current(next);
  };

  const typeText = (id: string, text: string) => {
    typedSince.current.set(id, text);
    blocksRef.current = withTyped(blocksRef.current, new Map([[id, text]]));
    handUpLater.current ??= afterPaint(() => handUp(blocksRef.current));
  };

  const flushHandUp = () => {
    if (handUpLater.current) handUp(blocksRef.current);
  };

  const find = (id: string) => {
    const now = ids.current(id);
    return blocksRef.current.find((block) => block.id === id || block.id === now);
  };

  const replaceBlock = (id: string, fields: Partial<Block>) =>
    handUp(blocksRef.current.map((block) => (block.id === id ? { ...block, ...fields } : block)));

  /**
   * A text change: saved after the quiet time (or at once). Typed into a text
   * block, whose element shows it already, it is handed up after the frame;
   * from a field, at once (the field shows what the page holds).
   */
  const changeText = (id: string, text: string, { now = false, typed = false } = {}) => {
    const block = find(id);
    if (!block) return;
    if (typed) typeText(block.id, text);
    else replaceBlock(block.id, { content: text });
    const save = { noteId: documentId, text };
    if (now) saves.sendNow(block.id, save);
    else saves.schedule(block.id, save);
  };

  /** Stores the order shown, in one call, once no block is still being made. */
  const storeOrder = () => {
    if (ids.anyWaiting()) return;
    const list = blocksRef.current;
    if (orderIsStored(list)) return;
    const noteId = documentId;
    const order = list.map((block) => block.id);
    blockClient().reorder(noteId, order).then(
      () => {
        if (noteRef.current === noteId) handUp(withPlaces(blocksRef.current, order));
      },
      (failure: unknown) => console.error("Failed to reorder blocks:", failure),
    );
  };

  const addBlock = (afterId: string | null) => {
    const noteId = documentId;
    const list = blocksRef.current;
    const afterIndex = afterId === null ? -1 : list.findIndex((block) => block.id === afterId);
    const position = afterIndex < 0 ? list.length : afterIndex + 1;
    const local = ids.begin();
    const shown: Block = { id: local, document_id: noteId, block_type: "text", content: "", position, parent_id: null, props: {} };
    focusNext.current = local;
    handUp(insertAt(list, position, shown));
    blockClient().create(noteId, "text", "", position).then(
      (created) => {
        ids.settle(local, created.id);
        if (noteRef.current === noteId) {
          // What was typed, chosen or toggled meanwhile stays; the block takes its stored id and position.
          handUp(blocksRef.current.map((block) => (block.id === local ? { ...block, id: created.id, position: created.position } : block)));
        }
        saves.flush(local);
        if (noteRef.current === noteId) storeOrder();
      },
      (failure: unknown) => {
        ids.fail(local);
        saves.drop(local);
        console.error("Failed to add block:", failure);
        if (noteRef.current === noteId) handUp(blocksRef.current.filter((block) => block.id !== local));
      },
    );
  };

  const deleteBlock = async (id: string, focusPrevious = false) => {
    const noteId = documentId;
    saves.drop(id);
    const index = blocksRef.current.findIndex((block) => ids.same(id, block.id));
    try {
      await ids.write(id, (stored) => {
        saves.drop(stored);
        return blockClient().delete(stored);
      });
      if (noteRef.current !== noteId) return;
      const remaining = blocksRef.current.filter((block) => !ids.same(id, block.id));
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

  const applyType = async (id: string, entry: BlockMenuEntry) => {
    const block = find(id);
    if (!block) return;
    saves.drop(block.id);
    const text = rewriteText(block, textBeforeSlash);
    setSlashMenu(null);
    // A new table is stored with the default table, which it shows at once.
    const props = entry.type === "table" ? propsWithDefaultTable(block.props) : null;
    replaceBlock(block.id, { block_type: entry.type, content: text, ...(props ? { props } : {}) });
    try {
      await ids.write(block.id, (stored) =>
        blockClient().update(stored, { blockType: entry.type, content: text, ...(props ? { props } : {}) }),
      );
    } catch (failure) {
      console.error("Failed to change block type:", failure);
    }
  };

  /** A picker's choice: the block's text takes it, saved at once, and the picker closes. */
  const writeChoice = (id: string, insert: (text: string) => string, close: () => void) => {
    const block = find(id);
    if (!block) return;
    const text = rewriteText(block, insert);
    close();
    changeText(block.id, text, { now: true });
  };
  const chooseMention = (id: string, doc: Document) => writeChoice(id, (old) => insertMention(old, doc), pickers.closeMention);
  const chooseWikiLink = (id: string, title: string) => writeChoice(id, (old) => insertWikiLink(old, title), pickers.closeWiki);

  const onBlockInput = (id: string, text: string) => {
    if (slashMenu && ids.same(slashMenu.blockId, id)) {
      const filter = blockMenuFilter(text);
      setSlashMenu(filter === null ? null : { blockId: id, filter, chosen: null });
    }
    pickers.input(id, text, slashMenu !== null);
    changeText(id, text, { typed: true });
  };

  const onBlockKey = (id: string, event: KeyboardEvent<HTMLDivElement>, handle: EditableHandle) => {
    const key = event.key;
    if (slashMenu && ids.same(slashMenu.blockId, id)) {
      if (key === "Escape") {
        setSlashMenu(null);
        return;
      }
      const entries = filterBlockMenu(slashMenu.filter);
      if (key === "Enter") {
        event.preventDefault();
        const entry = entries[slashMenu.chosen ?? 0];
        if (entry) void applyType(id, entry);
        return;
      }
      // The arrows move through the menu's entries, not to the next block.
      if (key === "ArrowDown" || key === "ArrowUp") {
        event.preventDefault();
        setSlashMenu({ ...slashMenu, chosen: movedChoice(slashMenu.chosen, key === "ArrowDown" ? 1 : -1, entries.length) });
        return;
      }
    }
    if (pickers.key(id, key)) return;
    if (key === "/" && slashMenu === null) {
      const text = handle.text();
      if (opensBlockMenu(text, handle.selectionStart() ?? text.length)) setSlashMenu({ blockId: id, filter: "", chosen: null });
      return;
    }
    // Alt+Shift+ArrowUp/ArrowDown: the keyboard's way to reorder, stored as a drop is.
    if ((key === "ArrowUp" || key === "ArrowDown") && event.altKey && event.shiftKey) {
      event.preventDefault();
      moveBlock(id, key === "ArrowUp" ? -1 : 1, handle);
      return;
    }
    if (key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      addBlock(id);
      return;
    }
    if (key === "Backspace" && handle.text() === "" && blocksRef.current.length > 1) {
      event.preventDefault();
      void deleteBlock(id, true);
      return;
    }
    if (key === "ArrowUp" || key === "ArrowDown") {
      const list = blocksRef.current;
      const index = list.findIndex((block) => block.id === id);
      const neighbour = list[key === "ArrowUp" ? index - 1 : index + 1];
      if (!neighbour) return;
      const target = handles.current.get(neighbour.id);
      if (target) {
        event.preventDefault();
        target.focus("end");
        return;
      }
      // A table, a player, a gallery or a card: its first field takes the caret.
      const field = firstFieldOf(neighbour.id);
      if (field) {
        event.preventDefault();
        field.focus();
      }
    }
  };

  const closeMenusOf = (id: string) => {
    setSlashMenu((menu) => (menu && ids.same(menu.blockId, id) ? null : menu));
    pickers.closeFor(id);
  };

  const toggleTask = async (id: string) => {
    const block = find(id);
    if (!block) return;
    const completed = block.props.completed !== true;
    replaceBlock(block.id, { props: { completed } });
    try {
      await ids.write(block.id, (stored) => blockClient().update(stored, { content: block.content, props: { completed } }));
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

  /**
   * The block becomes a link to a new note, which starts with the block as it
   * was (its type, text and props): its text moves into the page rather than
   * being replaced. Should the copy fail, the block keeps its text.
   */
  const createNestedPage = async (id: string) => {
    const stored = await ids.stored(id);
    const block = find(id);
    if (stored === null || !block) return;
    saves.flush(block.id);
    const text = handles.current.get(block.id)?.text() ?? block.content;
    try {
      const page = await documentClient().create("New Nested Page", null, "");
      if (text !== "" || Object.keys(block.props).length > 0) {
        const [first] = await blockClient().list(page.id);
        if (first) await blockClient().update(first.id, { blockType: block.block_type, content: text, props: block.props });
        else await blockClient().create(page.id, block.block_type, text, 0);
      }
      changeText(block.id, nestedPageLink(page.id), { now: true });
      navigate(notePath(page.id));
    } catch (failure) {
      console.error("Failed to create nested page:", failure);
    }
  };

  /** Moves a block one row up or down; the block keeps the focus. */
  const moveBlock = (id: string, step: 1 | -1, handle: EditableHandle) => {
    const list = blocksRef.current;
    const from = list.findIndex((block) => block.id === id);
    const to = from + step;
    if (from < 0 || to < 0 || to >= list.length) return;
    const caret = handle.selectionStart();
    handUp(moveTo(list, from, to));
    storeOrder();
    // The row may be taken out of the page and put back while it moves, which drops the focus.
    requestAnimationFrame(() => {
      if (document.getElementById(blockRowId(id))?.contains(document.activeElement)) return;
      handles.current.get(id)?.focus(caret === 0 ? "start" : "end");
    });
  };

  // Drag to reorder: the new order is shown at once and stored in one call.
  const drag = useBlockDrag((source, targetId) => {
    const list = blocksRef.current;
    const from = list.findIndex((block) => block.id === source);
    const to = list.findIndex((block) => block.id === targetId);
    if (from < 0 || to < 0 || from === to) return;
    handUp(moveTo(list, from, to));
    storeOrder();
  });

  const actions = useStableActions<RowActions>({
    text: (id, text) => changeText(id, text),
    input: onBlockInput,
    key: onBlockKey,
    focused: (id) => setActiveBlock(id),
    blurred: (id) => {
      flushHandUp();
      saves.flush(id);
      closeMenusOf(id);
    },
    hovered: (id) => setActiveBlock((active) => (active === id ? active : id)),
    register: (id, handle) => {
      if (handle) handles.current.set(id, handle);
      else if (handles.current.get(id)) handles.current.delete(id);
    },
    followLink: followWikiLink,
    chooseType: (id, entry) => void applyType(id, entry),
    chooseMention,
    chooseWikiLink,
    toggleTask: (id) => void toggleTask(id),
    toggleCollapsed: (id) => setCollapsed((set) => flipped(set, id)),
    toggleExpanded: (id) => setExpanded((set) => flipped(set, id)),
    openNested: (id) => {
      const target = nestedPageId(find(id)?.content ?? "");
      if (target) navigate(notePath(target));
    },
    openDialog: (id, mode) => setDialog({ blockId: id, mode }),
    remove: (id) => void deleteBlock(id),
    addBelow: (id) => addBlock(id),
    nestedPage: (id) => void createNestedPage(id),
    split: (id) => ids.whenStored(id, (stored) => onSplit?.(stored)),
    write: (id, send) => ids.write(id, send),
    dragStart: drag.dragStart,
    dragEnd: drag.dragEnd,
    dragOver: drag.dragOver,
    dragLeave: drag.dragLeave,
    drop: drag.drop,
  });

  const list = blocksRef.current;
  const dialogBlock = dialog ? find(dialog.blockId) : undefined;
  const openFor = (state: { blockId: string } | null, id: string) => state !== null && ids.same(state.blockId, id);

  return (
    <div className="relative" data-block-editor={documentId}>
      {search.bar}
      {list.length === 0 ? (
        <div className="flex flex-col items-start gap-3 rounded-lg border border-dashed border-white/15 p-6 text-muted-foreground">
          <p>Press Enter to start typing</p>
          <button
            type="button"
            onClick={() => addBlock(null)}
            className="rounded-md bg-gradient-primary px-3 py-1.5 text-sm text-white shadow-glow-blue"
          >
            Create first block
          </button>
        </div>
      ) : null}
      {list.map((block) => {
        const mentionQuery = pickers.mention && openFor(pickers.mention, block.id) ? pickers.mention.query : null;
        const wikiQuery = pickers.wiki && openFor(pickers.wiki, block.id) ? pickers.wiki.query : null;
        return (
          <BlockRow
            key={ids.rowKey(block.id)}
            block={block}
            active={activeBlock !== null && ids.same(activeBlock, block.id)}
            dropTarget={drag.dropTarget === block.id}
            mark={search.marks.get(block.id) ?? "none"}
            search={search.text}
            collapsed={collapsed.has(block.id)}
            expanded={expanded.has(block.id)}
            slashFilter={slashMenu && openFor(slashMenu, block.id) ? slashMenu.filter : null}
            slashChosen={slashMenu && openFor(slashMenu, block.id) ? slashMenu.chosen : null}
            mentionQuery={mentionQuery}
            wikiQuery={wikiQuery}
            documents={mentionQuery !== null || wikiQuery !== null ? documents : noDocuments}
            canSplit={onSplit !== undefined}
            actions={actions}
          />
        );
      })}
      {list.length > 0 ? (
        <button
          type="button"
          onClick={() => addBlock(null)}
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

/** The list with typed texts laid over their blocks (the same list when none differs). */
function withTyped(list: Block[], typed: ReadonlyMap<string, string>): Block[] {
  if (typed.size === 0 || !list.some((block) => typed.has(block.id) && typed.get(block.id) !== block.content)) return list;
  return list.map((block) => {
    const text = typed.get(block.id);
    return text === undefined || text === block.content ? block : { ...block, content: text };
  });
}

function flipped(set: Set<string>, id: string): Set<string> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}
