// The block editor's writes: every change to its list of blocks shown at once
// (handed up through useBlockList.ts) and stored — a text saved after the
// quiet time, a block made, deleted, retyped, ticked or moved.
//
// A block the editor makes is shown under a local id (`LocalBlockIds`) before
// the back-end has answered; every write for it waits for that answer, in the
// order asked. A new order is stored with one `reorder_blocks`.
import { useEffect, useMemo, useRef, type MutableRefObject } from "react";
import { useDocumentStore } from "../../stores/documentStore";
import { blockClient } from "../../backend/clients/blockClient";
import { documentClient } from "../../backend/clients/documentClient";
import type { Block } from "../../backend/records";
import { insertAt, moveTo, orderIsStored, withPlaces } from "./blockOrder";
import { blockTextSaver, type BlockTextSave } from "./blockSaves";
import { nestedPageLink } from "./blockViews";
import { LocalBlockIds } from "./localBlockIds";
import { PendingSaves } from "../pendingSaves";
import { propsWithDefaultTable } from "../table/tableOps";
import type { BlockFocus } from "./useBlockFocus";
import { useBlockList, type BlockList } from "./useBlockList";

export interface BlockWrites {
  /** The editor's latest list: the page's, with the text typed since the last hand-up laid over it. */
  blocksRef: MutableRefObject<Block[]>;
  ids: LocalBlockIds;
  find(id: string): Block | undefined;
  /**
   * A text change: saved after the quiet time (or at once). Typed into a text
   * block, whose element shows it already, it is handed up after the frame;
   * from a field, at once (the field shows what the page holds).
   */
  changeText(id: string, text: string, options?: { now?: boolean; typed?: boolean }): void;
  /** Hands typed text up now rather than after the frame. */
  flushHandUp(): void;
  /** Sends a block's pending text now. */
  flushText(id: string): void;
  /** A new empty text block after `afterId` (at the end for null), focused once shown. */
  addBlock(afterId: string | null): void;
  /** Deletes a block; with `focusNearest`, the keys go to the nearest place that takes text. */
  deleteBlock(id: string, focusNearest?: boolean): Promise<void>;
  /** The block takes a new type and the text given (a new table, the default table too). */
  changeType(id: string, type: string, text: string): Promise<void>;
  toggleTask(id: string): Promise<void>;
  /** Moves a block one row up or down; answers whether it moved. */
  moveBy(id: string, step: 1 | -1): boolean;
  /** Moves a block to the place of another (a drop). */
  moveOnto(id: string, targetId: string): void;
  /** A block moved to another note leaves this one. */
  removeMoved(id: string): void;
  /** The block becomes a link to a new note that starts with the block as it was; `opened` shows it. */
  createNestedPage(id: string, opened: (pageId: string) => void): Promise<void>;
}

export function useBlockWrites(
  documentId: string,
  blocks: Block[],
  onChange: (blocks: Block[]) => void,
  focus: BlockFocus,
): BlockWrites {
  // The note shown now: an answer that comes after another note was opened changes nothing here.
  const noteRef = useRef(documentId);
  noteRef.current = documentId;
  const orderSent = useRef<string | null>(null);
  const ids = useMemo(() => new LocalBlockIds(), []);

  // A block's text is one of the block's writes, sent in turn once the block
  // is stored; the save counts as in flight from the start, waiting included.
  const saves = useMemo(() => {
    const store = useDocumentStore.getState();
    const save = blockTextSaver(
      (id) => store.autoSnapshotNote(id),
      () => store.markSaved(),
    );
    return new PendingSaves<BlockTextSave>((key, value) => ids.write(key, (id) => save(id, value)));
  }, [ids]);

  // Every pending save is sent when the note changes or the editor closes.
  useEffect(() => () => saves.flushAll(), [documentId, saves]);

  const list = useBlockList(documentId, blocks, onChange);
  const { blocksRef, handUp, typeText, flushHandUp } = list;

  const find = (id: string) => {
    const now = ids.current(id);
    return blocksRef.current.find((block) => block.id === id || block.id === now);
  };

  const replaceBlock = (id: string, fields: Partial<Block>) =>
    handUp(blocksRef.current.map((block) => (block.id === id ? { ...block, ...fields } : block)));

  const changeText: BlockWrites["changeText"] = (id, text, { now = false, typed = false } = {}) => {
    const block = find(id);
    if (!block) return;
    if (typed) typeText(block.id, text);
    else replaceBlock(block.id, { content: text });
    const save = { noteId: documentId, text };
    if (now) saves.sendNow(block.id, save);
    else saves.schedule(block.id, save);
  };

  const changeType = async (id: string, type: string, text: string) => {
    const block = find(id);
    if (!block) return;
    saves.drop(block.id);
    // A new table is stored with the default table, which it shows at once.
    const props = type === "table" ? propsWithDefaultTable(block.props) : null;
    replaceBlock(block.id, { block_type: type, content: text, ...(props ? { props } : {}) });
    try {
      await ids.write(block.id, (stored) =>
        blockClient().update(stored, { blockType: type, content: text, ...(props ? { props } : {}) }),
      );
    } catch (failure) {
      console.error("Failed to change block type:", failure);
    }
  };

  const toggleTask = async (id: string) => {
    const block = find(id);
    if (!block) return;
    const completed = block.props.completed !== true;
    replaceBlock(block.id, { props: { completed } });
    try {
      await ids.write(block.id, (stored) =>
        blockClient().update(stored, { content: block.content, props: { completed } }),
      );
    } catch (failure) {
      console.error("Failed to update block:", failure);
    }
  };

  // The new note starts with the block as it was (its type, text and props):
  // the text moves into the page rather than being replaced. Should the copy
  // fail, the block keeps its text.
  const createNestedPage = async (id: string, opened: (pageId: string) => void) => {
    const stored = await ids.stored(id);
    const block = find(id);
    if (stored === null || !block) return;
    saves.flush(block.id);
    const text = focus.textOf(block);
    try {
      const page = await documentClient().create("New Nested Page", null, "");
      if (text !== "" || Object.keys(block.props).length > 0) {
        const [first] = await blockClient().list(page.id);
        if (first)
          await blockClient().update(first.id, { blockType: block.block_type, content: text, props: block.props });
        else await blockClient().create(page.id, block.block_type, text, 0);
      }
      changeText(block.id, nestedPageLink(page.id), { now: true });
      opened(page.id);
    } catch (failure) {
      console.error("Failed to create nested page:", failure);
    }
  };

  return {
    blocksRef,
    ids,
    find,
    changeText,
    flushHandUp,
    flushText: (id) => saves.flush(id),
    ...orderWrites({ documentId, noteRef, ids, saves, list, focus, orderSent }),
    changeType,
    toggleTask,
    createNestedPage,
  };
}

/** What the writes of the order work with. */
interface OrderWriteParts {
  documentId: string;
  noteRef: MutableRefObject<string>;
  ids: LocalBlockIds;
  saves: PendingSaves<BlockTextSave>;
  list: BlockList;
  focus: BlockFocus;
  /** The order of the last `reorder_blocks` not yet answered, its ids joined; null when none is. */
  orderSent: MutableRefObject<string | null>;
}

/** The writes that change which blocks the note has and their order. */
function orderWrites({
  documentId,
  noteRef,
  ids,
  saves,
  list: { blocksRef, handUp },
  focus,
  orderSent,
}: OrderWriteParts) {
  /**
   * Stores the order shown, in one call, once no block is still being made.
   * While an order is on its way the blocks' positions are still the ones
   * before it, so the order shown is compared with the one sent: a block
   * moved and moved back before the first answer is stored back too.
   */
  const storeOrder = () => {
    if (ids.anyWaiting()) return;
    const list = blocksRef.current;
    const noteId = documentId;
    const order = list.map((block) => block.id);
    const sent = order.join("\n");
    if (orderSent.current === null ? orderIsStored(list) : orderSent.current === sent) return;
    orderSent.current = sent;
    const answered = () => {
      if (orderSent.current === sent) orderSent.current = null;
    };
    blockClient()
      .reorder(noteId, order)
      .then(
        () => {
          answered();
          if (noteRef.current === noteId) handUp(withPlaces(blocksRef.current, order));
        },
        (failure: unknown) => {
          answered();
          console.error("Failed to reorder blocks:", failure);
        },
      );
  };

  const addBlock = (afterId: string | null) => {
    const noteId = documentId;
    const list = blocksRef.current;
    const afterIndex = afterId === null ? -1 : list.findIndex((block) => block.id === afterId);
    const position = afterIndex < 0 ? list.length : afterIndex + 1;
    const local = ids.begin();
    const shown: Block = {
      id: local,
      document_id: noteId,
      block_type: "text",
      content: "",
      position,
      parent_id: null,
      props: {},
    };
    focus.focusWhenShown(local);
    handUp(insertAt(list, position, shown));
    blockClient()
      .create(noteId, "text", "", position)
      .then(
        (created) => {
          ids.settle(local, created.id);
          if (noteRef.current === noteId) {
            // What was typed, chosen or toggled meanwhile stays; the block takes its stored id and position.
            handUp(
              blocksRef.current.map((block) =>
                block.id === local ? { ...block, id: created.id, position: created.position } : block,
              ),
            );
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

  // The block leaves the list at once, and with `focusNearest` the keys go at
  // once to the nearest place before it that takes text (the end of a block's
  // text or of its first field, else the title), or else to the start of
  // one after it, so the keys that follow land there and every press deletes
  // one block. The deletion is stored in turn with the block's other writes;
  // a failure puts the block back.
  const deleteBlock = async (id: string, focusNearest = false) => {
    const noteId = documentId;
    const place = () => blocksRef.current.findIndex((block) => ids.same(id, block.id));
    if (place() < 0) return;
    saves.drop(id);
    // Focused before the list changes: the block losing the focus hands up what was typed in it.
    if (focusNearest) nearestTextPlace(blocksRef.current, place(), focus)?.();
    const index = place();
    const removed = blocksRef.current[index];
    if (!removed) return;
    handUp(blocksRef.current.filter((_, at) => at !== index));
    try {
      await ids.write(id, (stored) => {
        saves.drop(stored);
        return blockClient().delete(stored);
      });
    } catch (failure) {
      console.error("Failed to delete block:", failure);
      if (noteRef.current === noteId) handUp(insertAt(blocksRef.current, index, removed));
    }
  };

  const moveBy = (id: string, step: 1 | -1) => {
    const list = blocksRef.current;
    const from = list.findIndex((block) => block.id === id);
    const to = from + step;
    if (from < 0 || to < 0 || to >= list.length) return false;
    handUp(moveTo(list, from, to));
    storeOrder();
    return true;
  };

  // A drop: the new order is shown at once and stored in one call.
  const moveOnto = (id: string, targetId: string) => {
    const list = blocksRef.current;
    const from = list.findIndex((block) => block.id === id);
    const to = list.findIndex((block) => block.id === targetId);
    if (from < 0 || to < 0 || from === to) return;
    handUp(moveTo(list, from, to));
    storeOrder();
  };

  const removeMoved = (id: string) => {
    saves.drop(id);
    handUp(blocksRef.current.filter((b) => b.id !== id));
  };

  return { addBlock, deleteBlock, moveBy, moveOnto, removeMoved };
}

/** How the keys reach the nearest place that takes text around the block at `index`: before it, the title, then after it. */
function nearestTextPlace(list: Block[], index: number, focus: BlockFocus): (() => void) | null {
  for (let at = index - 1; at >= 0; at -= 1) {
    const entry = focus.entry(list[at]?.id ?? "", { caret: "end", textOnly: true, whenShown: true });
    if (entry) return entry;
  }
  return () => {
    if (focus.above()) return;
    for (let at = index + 1; at < list.length; at += 1) {
      const entry = focus.entry(list[at]?.id ?? "", { caret: "start", textOnly: true, whenShown: true });
      if (entry) return entry();
    }
  };
}
