// Reads a reply's body in pieces. The whole note list of a large vault is
// tens of megabytes of JSON. Its bytes are first gathered by the browser
// outside the page's thread (as a blob): taken from the connection by the
// page itself, as a stream's chunks, the browser copies every megabyte that
// has come into the page in one go, a task of hundreds of milliseconds while
// keys wait. The gathered bytes are then read a piece at a time, and a reply
// whose result is a list ({"ok":[...]}) is parsed a slice of elements at a
// time, with the page's other work let in between slices; the result is the
// same list, its rows sharing their repeated values (sharedRowValues.ts) so
// that the part parsed so far stays small. Any other reply is handed back as
// its text, for readEnvelope.
// Inside the desktop window the reply comes as one text instead; a long one
// is read the same way, a piece of the text at a time.

import { slicedPauses } from "../webView/slicedWork";
import { SharedRowValues } from "./sharedRowValues";

/** The start of a reply whose result is a list (white space as JSON has it). */
const LIST_REPLY = /^[ \t\n\r]*\{[ \t\n\r]*"ok"[ \t\n\r]*:[ \t\n\r]*\[/;
/** Text that is only white space, as JSON has it. */
const BLANK = /^[ \t\n\r]*$/;
/** What may follow a list reply's array: the envelope's closing brace and white space. */
const LIST_REPLY_END = /^[ \t\n\r]*\}[ \t\n\r]*$/;
/** Enough of a reply's start to tell whether it is a list reply. */
const START_LENGTH = 16;
/** The text scanned between two looks at the clock. */
const WINDOW = 32 * 1024;
/** The most bytes taken from the gathered reply at once. */
export const READ_BYTES = 256 * 1024;
/** The most bytes decoded at once. */
const DECODED_BYTES = 256 * 1024;
/**
 * A reply text at least this long is read in slices; a shorter one is parsed
 * at once, as it takes about a millisecond.
 */
export const SLICED_REPLY_LENGTH = READ_BYTES;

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
  /** Whether the array was cut at a comma yet: from then on no element may be blank. */
  private cut = false;
  /** The values the elements share, so that the parsed list is small while the rest is read. */
  private readonly shared = new SharedRowValues();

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
          // The array ends at its own closing bracket; a brace there is not JSON.
          if (c !== CLOSE_BRACKET) throw notJson(this.start);
          this.parse(text.slice(0, i), true);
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
      this.parse(text.slice(0, cut), false);
      this.pending = text.slice(cut + 1);
      this.scanned = i - cut - 1;
    } else {
      this.scanned = i;
    }
    return this.scanned < this.pending.length;
  }

  /** Parses the elements before a cut; `last` when the array's closing bracket ends them. */
  private parse(elements: string, last: boolean) {
    const cutBefore = this.cut;
    this.cut = this.cut || !last;
    // Only an empty array has no element; a blank one beside a comma is not JSON.
    if (BLANK.test(elements)) {
      if (last && !cutBefore) return;
      throw notJson(this.start);
    }
    let parsed: unknown[];
    try {
      parsed = JSON.parse(`[${elements}]`) as unknown[];
    } catch {
      throw notJson(this.start);
    }
    this.shared.shareIn(parsed);
    for (const item of parsed) this.items.push(item);
  }
}

/** How a reply is being read: not known yet (its start is short), as a list, or whole. */
type Reading = { kind: "start" } | { kind: "list"; slices: ListSlices } | { kind: "whole"; parts: string[] };

/** A reply's body as it came: its bytes gathered by the browser, or the desktop window's one text. */
export type ReplyBody = Blob | string;

/** The bytes of `body`, a piece of at most READ_BYTES at a time. */
export async function* piecesOf(body: Blob): AsyncGenerator<Uint8Array> {
  for (let at = 0; at < body.size; at += READ_BYTES) {
    yield new Uint8Array(await body.slice(at, at + READ_BYTES).arrayBuffer());
  }
}

/** The text of `pieces`, decoded a part of at most DECODED_BYTES at a time: decoding megabytes at once is a long task of its own. */
async function* decoded(pieces: AsyncIterable<Uint8Array>): AsyncGenerator<string> {
  const decoder = new TextDecoder();
  for await (const value of pieces) {
    for (let at = 0; at < value.length; at += DECODED_BYTES) {
      yield decoder.decode(value.subarray(at, at + DECODED_BYTES), { stream: true });
    }
  }
  yield decoder.decode();
}

/** The parts of `text`, each at most READ_BYTES characters. */
async function* partsOf(text: string): AsyncGenerator<string> {
  for (let at = 0; at < text.length; at += READ_BYTES) yield text.slice(at, at + READ_BYTES);
}

/**
 * The reply whose body is `body`: a list reply's envelope already parsed, or
 * the text of any other reply. Rejects with the message of a list reply that
 * is not JSON, as readEnvelope does for a text.
 */
export function readReplyBody(body: ReplyBody): Promise<unknown> {
  return typeof body === "string" ? readReplyText(body) : readReplyPieces(piecesOf(body));
}

/** The reply whose bytes are `pieces`, in order, as readReplyBody answers it. */
export function readReplyPieces(pieces: AsyncIterable<Uint8Array>): Promise<unknown> {
  return readReplyParts(decoded(pieces));
}

/**
 * The reply whose text is `text`, as readReplyBody answers it. A short text, and
 * any reply but a list, is handed back as it is; a list reply that the
 * slices cannot read is handed back too, so readEnvelope answers exactly what
 * it answers for the whole text.
 */
export async function readReplyText(text: string): Promise<unknown> {
  if (text.length < SLICED_REPLY_LENGTH || !LIST_REPLY.test(text)) return text;
  try {
    return await readReplyParts(partsOf(text));
  } catch {
    return text;
  }
}

/** The reply whose text is `parts`, in order. */
async function readReplyParts(parts: AsyncIterable<string>): Promise<unknown> {
  let start = "";
  // Widened on purpose: the reading helper below changes it.
  let reading = { kind: "start" } as Reading;
  const pause = slicedPauses();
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
  for await (const text of parts) {
    await take(text);
    await pause();
  }
  // A reply shorter than a list reply's start is read as any other.
  if (reading.kind === "start") return start;
  if (reading.kind === "whole") return reading.parts.join("");
  const { tail, items } = reading.slices;
  if (tail === null || !LIST_REPLY_END.test(tail)) throw notJson(start);
  return { ok: items };
}
