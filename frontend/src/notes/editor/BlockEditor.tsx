// The body of one note: its ordered blocks, each shown by its view, with
// debounced saves, the "/" menu and the "@" and "[[" pickers
// (useBlockMenus.ts), the keys of a block (blockKeyActions.ts), drag to
// reorder (blockDrag.ts), copy or move to another note, nested pages, the
// in-note search (InNoteSearch.tsx) and the selection toolbar. What is stored
// and handed up to the page is useBlockWrites.ts's.
//
// Three things keep typing instant however long the note: each row is a
// memoised `BlockRow` that renders again only when its own block or state
// changes; the rows stand in groups the browser skips whole while they are
// off the screen (BlockRowGroups.tsx); and a block the editor makes is shown
// and focused at once under a local id (`LocalBlockIds`), so the keys that
// follow Enter land in it before the back-end has answered.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject } from "react";
import { useNavigate } from "react-router-dom";
import { useDocumentStore } from "../../stores/documentStore";
import type { Block, Document } from "../../backend/records";
import { useBlockDrag } from "./blockDrag";
import { runBlockKey } from "./blockKeyActions";
import { AddBlockButton, FirstBlockPrompt } from "./AddBlockButtons";
import { BlockRow, type RowActions } from "./BlockRow";
import { BlockRowGroups } from "./BlockRowGroups";
import { blockFocusTarget, revealRowsWith } from "./blockRows";
import { nestedPageId } from "./blockViews";
import { CopyMoveDialog } from "./CopyMoveDialog";
import { useInNoteSearch } from "./InNoteSearch";
import { SelectionToolbar } from "./SelectionToolbar";
import { useRevealedRows } from "./revealedRows";
import { useBlockFocus } from "./useBlockFocus";
import { useBlockMenus } from "./useBlockMenus";
import { useBlockWrites } from "./useBlockWrites";
import { resolveWikiLink } from "../inline/wikiLinks";
import { notePath } from "../../text/notePath";
import { focusWhenLost } from "../../ui/focusReturn";

export interface BlockEditorProps {
  documentId: string;
  blocks: Block[];
  onChange(blocks: Block[]): void;
  onSplit?(blockId: string): void;
  /** Puts the keys in the place above the first block (the title); false when there is none. */
  focusAbove?(): boolean;
  /** Set to the way the keys come in from above: the first block's start, a first block made when there is none. */
  entryFromAbove?: MutableRefObject<(() => void) | null>;
}

const noDocuments: readonly Document[] = [];

/** An object whose methods call the latest render's functions: one identity for the editor's whole life. */
function useStableActions<T extends object>(latest: T): T {
  const ref = useRef(latest);
  ref.current = latest;
  return useMemo(() => {
    const stable = {} as Record<string, unknown>;
    for (const name of Object.keys(latest)) {
      stable[name] = (...args: unknown[]) =>
        (ref.current as Record<string, (...a: unknown[]) => unknown>)[name]?.(...args);
    }
    // The names are fixed at the first render; only the functions behind them change.
    return stable as T;
  }, []);
}

export function BlockEditor({ documentId, blocks, onChange, onSplit, focusAbove, entryFromAbove }: BlockEditorProps) {
  const navigate = useNavigate();
  const documents = useDocumentStore((s) => s.documents);
  const loadDocuments = useDocumentStore((s) => s.loadDocuments);

  const [activeBlock, setActiveBlock] = useState<string | null>(null);
  // The block that holds the focus (activeBlock also follows the pointer).
  const [editedBlock, setEditedBlock] = useState<string | null>(null);
  const [collapsed, setCollapsed] = useState<Set<string>>(() => new Set());
  const [expanded, setExpanded] = useState<Set<string>>(() => new Set());
  const [dialog, setDialog] = useState<{ blockId: string; mode: "copy" | "move" } | null>(null);

  const focus = useBlockFocus(focusAbove);
  const stored = useBlockWrites(documentId, blocks, onChange, focus);
  const { blocksRef, ids, find } = stored;
  const menus = useBlockMenus(stored, focus, (id, type) => {
    if (type === "group") setExpanded((set) => (set.has(id) ? set : flipped(set, id)));
  });
  const { slashMenu, pickers } = menus;
  const search = useInNoteSearch(blocksRef);
  // A long note draws its first rows alone, the rest after the first paint.
  const [drawn, revealAll] = useRevealedRows(documentId, blocksRef.current.length);
  useEffect(() => revealRowsWith(revealAll), [revealAll]);
  // A new row is drawn and focused in the same commit, wherever it lands.
  const writes = {
    ...stored,
    addBlock: (afterId: string | null) => {
      revealAll();
      stored.addBlock(afterId);
    },
  };

  useLayoutEffect(() => {
    if (!entryFromAbove) return;
    entryFromAbove.current = () => {
      const first = blocksRef.current[0];
      if (first) focus.entry(first.id, { caret: "start" })?.();
      else writes.addBlock(null);
    };
  });

  useEffect(() => {
    if (useDocumentStore.getState().documents.length === 0) void loadDocuments();
  }, [loadDocuments]);

  const onBlockInput = (id: string, text: string) => {
    menus.input(id, text);
    writes.changeText(id, text, { typed: true });
  };

  // A click on a wiki link's chip opens the note it names; a link that names
  // no live note is edited like the rest of the text.
  const followWikiLink = (inner: string): boolean => {
    const target = resolveWikiLink(useDocumentStore.getState().documents, inner);
    if (!target) return false;
    navigate(notePath(target.id));
    return true;
  };

  const drag = useBlockDrag((source, targetId) => writes.moveOnto(source, targetId));

  const actions = useStableActions<RowActions>({
    text: (id, text) => writes.changeText(id, text),
    input: onBlockInput,
    key: (id, event, handle) => void runBlockKey({ id, event, handle, menus, writes, focus }),
    focused: (id) => {
      setActiveBlock(id);
      setEditedBlock(id);
    },
    blurred: (id) => {
      setEditedBlock((edited) => (edited !== null && ids.same(edited, id) ? null : edited));
      writes.flushHandUp();
      writes.flushText(id);
      menus.closeFor(id);
    },
    hovered: (id) => setActiveBlock((active) => (active === id ? active : id)),
    register: (id, handle) => focus.register(id, handle),
    followLink: followWikiLink,
    chooseType: (id, entry) => menus.applyType(id, entry),
    chooseMention: (id, doc) => menus.chooseMention(id, doc),
    chooseWikiLink: (id, title) => menus.chooseWikiLink(id, title),
    toggleTask: (id) => void writes.toggleTask(id),
    toggleCollapsed: (id) => setCollapsed((set) => flipped(set, id)),
    toggleExpanded: (id) => setExpanded((set) => flipped(set, id)),
    openNested: (id) => {
      const target = nestedPageId(find(id)?.content ?? "");
      if (target) navigate(notePath(target));
    },
    openDialog: (id, mode) => setDialog({ blockId: id, mode }),
    remove: (id) => {
      // The block that takes the deleted one's place (the next, or the one before the last) takes
      // the focus its row held ("Delete block" on its bar), rather than the page's body.
      const list = blocksRef.current;
      const at = list.findIndex((block) => ids.same(id, block.id));
      const heir = at < 0 ? undefined : (list[at + 1] ?? list[at - 1]);
      void writes.deleteBlock(id);
      // The note's last block gone, its "Create first block" prompt takes the focus.
      focusWhenLost(() =>
        heir
          ? blockFocusTarget(heir.id)
          : document.querySelector<HTMLElement>(`[data-block-editor="${CSS.escape(documentId)}"] [data-first-block]`),
      );
    },
    addBelow: (id) => writes.addBlock(id),
    nestedPage: (id) => void writes.createNestedPage(id, (page) => navigate(notePath(page))),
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
  // The block the focus goes to when the dialog closes; once moved away, the one that took its place.
  const dialogNeighbour = dialogBlock
    ? (list[list.indexOf(dialogBlock) + 1] ?? list[list.indexOf(dialogBlock) - 1])
    : undefined;
  const focusAfterDialog = () =>
    (dialogBlock ? blockFocusTarget(dialogBlock.id) : null) ??
    (dialogNeighbour ? blockFocusTarget(dialogNeighbour.id) : null);
  const openFor = (state: { blockId: string } | null, id: string) => state !== null && ids.same(state.blockId, id);

  const drawnWhole = (id: string) =>
    (editedBlock !== null && ids.same(editedBlock, id)) ||
    openFor(slashMenu.menu, id) ||
    openFor(pickers.mention, id) ||
    openFor(pickers.wiki, id);

  const row = (block: Block) => {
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
        slashFilter={slashMenu.menu && openFor(slashMenu.menu, block.id) ? slashMenu.menu.filter : null}
        slashChosen={slashMenu.menu && openFor(slashMenu.menu, block.id) ? slashMenu.menu.chosen : null}
        mentionQuery={mentionQuery}
        wikiQuery={wikiQuery}
        mentionChosen={mentionQuery !== null ? (pickers.mention?.chosen ?? null) : null}
        wikiChosen={wikiQuery !== null ? (pickers.wiki?.chosen ?? null) : null}
        documents={mentionQuery !== null || wikiQuery !== null ? documents : noDocuments}
        canSplit={onSplit !== undefined}
        actions={actions}
      />
    );
  };

  return (
    <div className="relative" data-block-editor={documentId}>
      {search.bar}
      {list.length === 0 ? <FirstBlockPrompt onCreate={() => writes.addBlock(null)} /> : null}
      <BlockRowGroups blocks={list.slice(0, drawn)} drawnWhole={(block) => drawnWhole(block.id)} row={row} />
      {list.length > 0 ? <AddBlockButton onAdd={() => writes.addBlock(null)} /> : null}
      <SelectionToolbar />
      {dialog && dialogBlock ? (
        <CopyMoveDialog
          mode={dialog.mode}
          block={dialogBlock}
          documents={documents}
          onClose={() => setDialog(null)}
          focusBack={focusAfterDialog}
          onDone={(moved) => {
            setDialog(null);
            if (moved) writes.removeMoved(moved.id);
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
