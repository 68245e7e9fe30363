// The block editor's latest list of blocks and its hand-up to the page. The
// editor's own list is always the latest: the page's, with the text typed
// since the last hand-up laid over it.
import { useEffect, useRef, type MutableRefObject } from "react";
import type { Block } from "../shell/records";

export interface BlockList {
  blocksRef: MutableRefObject<Block[]>;
  /** The list changed: the page takes it at once. */
  handUp(next: Block[]): void;
  /** Text typed into a block's element: the page takes it after the frame. */
  typeText(id: string, text: string): void;
  /** Hands typed text up now rather than after the frame. */
  flushHandUp(): void;
}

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

export function useBlockList(documentId: string, blocks: Block[], onChange: (blocks: Block[]) => void): BlockList {
  const blocksRef = useRef(blocks);
  const typedSince = useRef(new Map<string, string>());
  const shownBlocks = useRef(blocks);
  if (shownBlocks.current !== blocks) {
    shownBlocks.current = blocks;
    blocksRef.current = withTyped(blocks, typedSince.current);
  }
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;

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

  return {
    blocksRef,
    handUp,
    typeText,
    flushHandUp: () => {
      if (handUpLater.current) handUp(blocksRef.current);
    },
  };
}

/** The list with typed texts laid over their blocks (the same list when none differs). */
function withTyped(list: Block[], typed: ReadonlyMap<string, string>): Block[] {
  if (typed.size === 0 || !list.some((block) => typed.has(block.id) && typed.get(block.id) !== block.content)) return list;
  return list.map((block) => {
    const text = typed.get(block.id);
    return text === undefined || text === block.content ? block : { ...block, content: text };
  });
}
