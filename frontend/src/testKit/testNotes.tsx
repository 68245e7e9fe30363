// Helpers of the note components' tests: records, a small back-end kept in
// memory behind the desktop bridge, and typing into a block.
import { act, fireEvent } from "@testing-library/react";
import type { Block, Document, JsonObject } from "../backend/records";
import { fakeBridge, type FakeBridge } from "./testBridge";
import { setCaret } from "../notes/editableText";

export { note } from "./testRecords";

export function block(
  id: string,
  block_type: string,
  content: string,
  position: number,
  props: JsonObject = {},
): Block {
  return { id, document_id: "n1", block_type, content, position, parent_id: null, props };
}

type Args = Record<string, unknown>;
type Handler = (args: Args) => unknown;

export interface MemoryBackEnd {
  ipc: FakeBridge;
  documents: Document[];
  blocks: Block[];
  /** The calls of one command, in order. */
  sent(name: string): Array<Record<string, unknown>>;
  /** Holds the answers of a command (as a busy back-end would) until the returned function is called. */
  hold(name: string): () => void;
}

/** Notes and blocks kept in memory; `extra` handlers replace or add commands. */
export function memoryBackEnd(
  documents: Document[],
  blocks: Block[],
  extra: Record<string, Handler | unknown> = {},
): MemoryBackEnd {
  let next = 0;
  // The back-end's records are its own: nothing the page holds is shared with them.
  const state = { documents: structuredClone(documents), blocks: structuredClone(blocks) };
  const held = new Map<string, Promise<void>>();
  const handlers: Record<string, Handler | unknown> = {
    list_documents: () => state.documents,
    list_folders: () => [],
    get_document: (args: Args) => state.documents.find((doc) => doc.id === args.id) ?? null,
    get_document_blocks: (args: Args) =>
      state.blocks.filter((b) => b.document_id === args.documentId).sort((a, b) => a.position - b.position),
    update_document: (args: Args) => {
      const doc = state.documents.find((d) => d.id === args.id);
      if (!doc) throw "Document not found";
      if (typeof args.title === "string") doc.title = args.title;
      return null;
    },
    create_block: (args: Args) => {
      next += 1;
      const made = {
        ...block(`new${next}`, String(args.blockType), String(args.content), Number(args.position)),
        document_id: String(args.documentId),
      };
      state.blocks.push(made);
      return made;
    },
    update_block: (args: Args) => {
      const found = state.blocks.find((b) => b.id === args.id);
      if (!found) throw "Block not found";
      if (typeof args.content === "string") found.content = args.content;
      if (typeof args.blockType === "string") found.block_type = args.blockType;
      if (typeof args.position === "number") found.position = args.position;
      if (args.props) found.props = args.props as JsonObject;
      return null;
    },
    delete_block: (args: Args) => {
      state.blocks = state.blocks.filter((b) => b.id !== args.id);
      return null;
    },
    reorder_blocks: (args: Args) => {
      const order = args.blockIds as string[];
      for (const stored of state.blocks) {
        const place = order.indexOf(stored.id);
        if (stored.document_id === args.documentId && place >= 0) stored.position = place;
      }
      return null;
    },
    refresh_document_links: null,
    snapshot_document: null,
    get_backlinks: [],
    get_unlinked_mentions: [],
    ...extra,
  };
  const answering = (name: string, handler: Handler | unknown) => async (args: Args) => {
    await held.get(name);
    return typeof handler === "function" ? (handler as Handler)(args) : handler;
  };
  const ipc = fakeBridge(
    Object.fromEntries(Object.entries(handlers).map(([name, handler]) => [name, answering(name, handler)])),
  ).install();
  return {
    ipc,
    get documents() {
      return structuredClone(state.documents);
    },
    get blocks() {
      return structuredClone(state.blocks);
    },
    sent: (name) => ipc.calls.filter((c) => c.name === name).map((c) => c.args),
    hold(name) {
      let release = () => {};
      held.set(name, new Promise<void>((done) => (release = done)));
      return () => {
        held.delete(name);
        release();
      };
    },
  };
}

/** The editable element of a block. */
export function blockInput(id: string): HTMLElement {
  const found = document.querySelector<HTMLElement>(`[data-block-input="${id}"]`);
  if (!found) throw new Error(`no input for block ${id}`);
  return found;
}

/** Focuses a block (its stored text goes into the element) and replaces that text, as typing would, leaving the caret at its end. */
export function typeInto(id: string, text: string): void {
  const input = blockInput(id);
  act(() => input.focus());
  input.textContent = text;
  setCaret(input, text.length);
  fireEvent.input(input);
}

export function pressKey(id: string, key: string, init: KeyboardEventInit = {}): void {
  fireEvent.keyDown(blockInput(id), { key, ...init });
}

/** Lets pending answers of the fake back-end arrive. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 50; i += 1) await Promise.resolve();
  });
}
