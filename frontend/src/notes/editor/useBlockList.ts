// The block editor's latest list of blocks and its hand-up to the page. The
// editor's own list is always the latest: the page's, with the text typed
// since the last hand-up laid over it.
import { useEffect, useRef, type MutableRefObject } from "react";
import type { Block } from "../../backend/records";

export interface BlockList {
  blocksRef: MutableRefObject<Block[]>;
  /** The list changed: the page takes it at once. */
  handUp(next: Block[]): void;
  /** Text typed into a block's element: the page takes it once typing pauses. */
  typeText(id: string, text: string): void;
  /** Hands typed text up now rather than once typing pauses. */
  flushHandUp(): void;
}

/** The quiet after the last key that ends a run of typing. */
const TYPING_PAUSE_MS = 300;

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

  // Typed text is handed up to the page once typing pauses, not at each key:
  // the page's other parts (the outline, the word count) work over the whole
  // note, and their work between two keys would hold up the second however
  // fast the key itself is drawn. The editor's own list is always the latest;
  // every other change, a lost focus and a note change hand it up at once.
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
    handUpLater.current?.();
    const timer = setTimeout(() => handUp(blocksRef.current), TYPING_PAUSE_MS);
    handUpLater.current = () => clearTimeout(timer);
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
  if (typed.size === 0 || !list.some((block) => typed.has(block.id) && typed.get(block.id) !== block.content))
    return list;
  return list.map((block) => {
    const text = typed.get(block.id);
    return text === undefined || text === block.content ? block : { ...block, content: text };
  });
}
