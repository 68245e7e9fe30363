// Reads a reply's body in pieces. The whole note list of a large vault is
// tens of megabytes of JSON. Its bytes are first gathered by the browser
// outside the page's thread (as a blob): taken from the connection by the
// page itself, as a stream's chunks, the browser copies every megabyte that
// has come into the page in one go, a task of hundreds of milliseconds while
// keys wait. The gathered bytes are then read a piece at a time, and a reply
// whose result is a list ({"ok":[...]}) is parsed a slice of elements at a
// time, with the page's other work let in between slices; the result is the
// same list. Any other reply is handed back as its text, for readEnvelope.

/** The start of a reply whose result is a list. */
const LIST_REPLY = /^\s*\{\s*"ok"\s*:\s*\[/;
/** Enough of a reply's start to tell whether it is a list reply. */
const START_LENGTH = 16;
/** The text scanned between two looks at the clock. */
const WINDOW = 128 * 1024;
/** The most bytes taken from the gathered reply at once. */
export const READ_BYTES = 256 * 1024;
/** The most bytes decoded at once. */
const DECODED_BYTES = 256 * 1024;
/** The longest stretch of reading before the page's other work is let in. */
const SLICE_MS = 8;

const QUOTE = 34;
const BACKSLASH = 92;
const COMMA = 44;
const OPEN_BRACKET = 91;
const CLOSE_BRACKET = 93;
const OPEN_BRACE = 123;
const CLOSE_BRACE = 125;

/** Whether the quote at `at`, inside a string, is escaped: an odd run of backslashes before it. */
function escapedAt(text: string, at: number): boolean {
  let before = at - 1;
  while (text.charCodeAt(before) === BACKSLASH) before -= 1;
  return (at - 1 - before) % 2 === 1;
}

export const notJson = (text: string) => `The back-end sent an answer that is not JSON: ${text.slice(0, 200)}`;

/** Lets the page's waiting work (keys, paints) run before reading on. */
const letOthersIn = () =>
  new Promise<void>((done) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done();
    channel.port2.postMessage(null);
  });

/**
 * The elements of a list reply's array, parsed in slices cut at the commas
 * between elements: the scanner follows strings and nesting so it cuts only
 * at the array's own commas.
 */
class ListSlices {
  readonly items: unknown[] = [];
  /** After the array's closing bracket: what followed it (only "}" and white space are right). */
  tail: string | null = null;
  private pending = "";
  private scanned = 0;
  private depth = 0;
  private inString = false;

  constructor(private readonly start: string) {}

  add(text: string) {
    if (this.tail !== null) this.tail += text;
    else this.pending += text;
  }

  /** Scans and parses about one window of what has come; answers whether text is left to scan. */
  step(): boolean {
    if (this.tail !== null) return false;
    const text = this.pending;
    const end = Math.min(text.length, this.scanned + WINDOW);
    let cut = -1;
    let i = this.scanned;
    while (i < end) {
      if (this.inString) {
        // Most of a list is the text of strings: jump to the next quote that no backslash escapes.
        const quote = text.indexOf('"', i);
        if (quote < 0) {
          i = text.length;
          break;
        }
        i = quote + 1;
        if (!escapedAt(text, quote)) this.inString = false;
        continue;
      }
      const c = text.charCodeAt(i);
      if (c === QUOTE) {
        this.inString = true;
      } else if (c === OPEN_BRACKET || c === OPEN_BRACE) {
        this.depth += 1;
      } else if (c === CLOSE_BRACKET || c === CLOSE_BRACE) {
        this.depth -= 1;
        if (this.depth < 0) {
          this.parse(text.slice(0, i));
          this.tail = text.slice(i + 1);
          this.pending = "";
          return false;
        }
      } else if (c === COMMA && this.depth === 0) {
        cut = i;
      }
      i += 1;
    }
    if (cut >= 0) {
      this.parse(text.slice(0, cut));
      this.pending = text.slice(cut + 1);
      this.scanned = i - cut - 1;
    } else {
      this.scanned = i;
    }
    return this.scanned < this.pending.length;
  }

  private parse(elements: string) {
    if (elements.trim() === "") return;
    let parsed: unknown[];
    try {
      parsed = JSON.parse(`[${elements}]`) as unknown[];
    } catch {
      throw notJson(this.start);
    }
    for (const item of parsed) this.items.push(item);
  }
}

/** How a reply is being read: not known yet (its start is short), as a list, or whole. */
type Reading = { kind: "start" } | { kind: "list"; slices: ListSlices } | { kind: "whole"; parts: string[] };

/** The bytes of `body`, a piece of at most READ_BYTES at a time. */
export async function* piecesOf(body: Blob): AsyncGenerator<Uint8Array> {
  for (let at = 0; at < body.size; at += READ_BYTES) {
    yield new Uint8Array(await body.slice(at, at + READ_BYTES).arrayBuffer());
  }
}

/**
 * The reply of `response`: a list reply's envelope already parsed, or the
 * text of any other reply. Rejects with the message of a list reply that is
 * not JSON, as readEnvelope does for a text.
 */
export async function readReply(response: Response): Promise<unknown> {
  return readReplyPieces(piecesOf(await response.blob()));
}

/** The reply whose bytes are `pieces`, in order, as readReply answers it. */
export async function readReplyPieces(pieces: AsyncIterable<Uint8Array>): Promise<unknown> {
  const decoder = new TextDecoder();
  let start = "";
  // Widened on purpose: the reading helper below changes it.
  let reading = { kind: "start" } as Reading;
  let sliceStart = performance.now();
  const take = async (text: string) => {
    if (reading.kind === "start") {
      start += text;
      if (start.length < START_LENGTH) return;
      const opening = LIST_REPLY.exec(start);
      reading = opening ? { kind: "list", slices: new ListSlices(start) } : { kind: "whole", parts: [] };
      text = opening ? start.slice(opening[0].length) : start;
    }
    if (reading.kind === "whole") {
      reading.parts.push(text);
      return;
    }
    reading.slices.add(text);
    while (reading.slices.step()) await pause();
  };
  // Between two pieces of work, the page's own work runs once a slice of time is used up.
  const pause = async () => {
    if (performance.now() - sliceStart < SLICE_MS) return;
    await letOthersIn();
    sliceStart = performance.now();
  };
  for await (const value of pieces) {
    // A large piece of bytes is decoded in parts: decoding megabytes at once is a long task of its own.
    for (let at = 0; at < value.length; at += DECODED_BYTES) {
      await take(decoder.decode(value.subarray(at, at + DECODED_BYTES), { stream: true }));
      await pause();
    }
  }
  await take(decoder.decode());
  // A reply shorter than a list reply's start is read as any other.
  if (reading.kind === "start") return start;
  if (reading.kind === "whole") return reading.parts.join("");
  const { tail, items } = reading.slices;
  if (tail === null || tail.trim() !== "}") throw notJson(start);
  return { ok: items };
}
