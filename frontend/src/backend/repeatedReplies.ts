// The same answer again for a large read whose bytes did not change. Screens
// read the whole note list each time they open, so that a change made since
// shows; over a hundred thousand notes the reply is tens of megabytes, and
// parsing it again makes a second list of every note, which the page then
// takes in place of the first, although nothing in it changed. A read's last
// reply is therefore kept with its bytes (held by the browser, outside the
// page's memory): when the next reply to the same call has the very same
// bytes, the answer is the one already made from them, the same object, so
// the store that holds it sees no change. Any other reply is read afresh.
// Inside the desktop window the reply is one text, kept and compared the same
// way.
import { slicedPauses } from "../webView/slicedWork";
import { readReplyBody, READ_BYTES, type ReplyBody } from "./replyReader";

/** Whether the two bodies hold the same bytes, compared a piece at a time. */
async function sameBytes(a: Blob, b: Blob): Promise<boolean> {
  if (a.size !== b.size) return false;
  for (let at = 0; at < a.size; at += READ_BYTES) {
    const [x, y] = await Promise.all([
      a.slice(at, at + READ_BYTES).arrayBuffer(),
      b.slice(at, at + READ_BYTES).arrayBuffer(),
    ]);
    // Compared four bytes at a time where the piece allows it, then byte by byte.
    const words = Math.floor(x.byteLength / 4);
    const xWords = new Uint32Array(x, 0, words);
    const yWords = new Uint32Array(y, 0, words);
    for (let i = 0; i < words; i += 1) if (xWords[i] !== yWords[i]) return false;
    const xBytes = new Uint8Array(x);
    const yBytes = new Uint8Array(y);
    for (let i = words * 4; i < xBytes.length; i += 1) if (xBytes[i] !== yBytes[i]) return false;
  }
  return true;
}

/** Whether the two texts are the same, compared a part at a time with the page's work let in between. */
async function sameText(a: string, b: string): Promise<boolean> {
  if (a.length !== b.length) return false;
  const pause = slicedPauses();
  for (let at = 0; at < a.length; at += READ_BYTES) {
    if (a.slice(at, at + READ_BYTES) !== b.slice(at, at + READ_BYTES)) return false;
    await pause();
  }
  return true;
}

/** Whether the two bodies are the same; a text and gathered bytes count as different. */
function sameBody(a: ReplyBody, b: ReplyBody): Promise<boolean> {
  if (typeof a === "string" || typeof b === "string") {
    return typeof a === "string" && typeof b === "string" ? sameText(a, b) : Promise.resolve(false);
  }
  return sameBytes(a, b);
}

export class RepeatedReplies {
  private readonly last = new Map<string, { body: ReplyBody; reply: unknown }>();

  /** The reply whose body is `body` to the call `key`, as readReplyBody answers it. */
  async readBody(key: string, body: ReplyBody): Promise<unknown> {
    const before = this.last.get(key);
    if (before && (await sameBody(before.body, body))) return before.reply;
    const reply = await readReplyBody(body);
    this.last.set(key, { body, reply });
    return reply;
  }
}
