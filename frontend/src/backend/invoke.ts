// The one door to the back-end. Inside the desktop window the shell injects
// `window.__OSTRAVELLIUM_IPC__`; served by ostravellium-serve, calls go to
// POST /ipc/<name> with the run's key. Both answer one JSON envelope text,
// {"ok": result} or {"err": "message"}; `invoke` resolves with the result and
// rejects with the message string.
import type { CommandName, CommandResult, InvokeArgs } from "./commands";
import { RepeatedReplies } from "./repeatedReplies";
import { SHARED_READS, SharedReads } from "./sharedReads";
import { errorText } from "./errorText";
import { notJson, readReplyBody, SLICED_REPLY_LENGTH, type ReplyBody } from "./replyReader";

type Payload = Record<string, unknown> | ArrayBuffer | Uint8Array;

declare global {
  interface Window {
    __OSTRAVELLIUM_IPC__?: (name: string, args: unknown) => Promise<unknown>;
  }
}

export const BRIDGE_KEY_STORAGE = "ostravell.bridge.v1";

/**
 * Takes the serve key from the address fragment "#key=..." once, keeps it in
 * session storage and removes the fragment from the address. Called before
 * the router reads the address.
 */
export function captureBridgeKey(win: Window = window): void {
  const hash = win.location.hash;
  if (!hash.startsWith("#key=")) return;
  const key = hash.slice("#key=".length);
  try {
    win.sessionStorage.setItem(BRIDGE_KEY_STORAGE, key);
  } catch {
    // Without session storage the key is lost on reload; calls then fail with 403.
  }
  const { pathname, search } = win.location;
  win.history.replaceState(win.history.state, "", pathname + search);
}

/**
 * Whether the page runs inside the program: the desktop window, or a browser
 * served by ostravellium-serve (which counts as the desktop shell).
 */
export function insideDesktopShell(): boolean {
  return typeof window.__OSTRAVELLIUM_IPC__ === "function" || bridgeKey() !== "";
}

function bridgeKey(): string {
  try {
    return window.sessionStorage.getItem(BRIDGE_KEY_STORAGE) ?? "";
  } catch {
    return "";
  }
}

/** Drops keys whose value is undefined, as JSON leaves them out. */
function plainArgs(args: Payload | undefined): Payload {
  if (args === undefined) return {};
  if (args instanceof ArrayBuffer || args instanceof Uint8Array) return args;
  return JSON.parse(JSON.stringify(args)) as Record<string, unknown>;
}

/** Reads one reply envelope; answers the result or throws the message string. */
export function readEnvelope(reply: unknown): unknown {
  let envelope: unknown = reply;
  if (typeof reply === "string") {
    try {
      envelope = JSON.parse(reply);
    } catch {
      throw notJson(reply);
    }
  }
  if (envelope !== null && typeof envelope === "object") {
    const record = envelope as Record<string, unknown>;
    if ("err" in record) {
      throw typeof record.err === "string" ? record.err : JSON.stringify(record.err);
    }
    if ("ok" in record) return record.ok;
  }
  throw `The back-end sent an answer that is not a reply: ${String(reply).slice(0, 200)}`;
}

/**
 * The browser carries a request past the page's end only up to this many
 * bytes of body (all such requests together); a larger one is sent plainly.
 */
export const OUTLIVING_BODY_LIMIT = 64 * 1024;

let outliving = 0;

/**
 * Runs `send`; the calls it starts before it returns are sent as requests
 * that the browser completes even when the page is being unloaded. For what
 * the page sends as it goes away (its pending saves).
 */
export function outlivingThePage<T>(send: () => T): T {
  outliving += 1;
  try {
    return send();
  } finally {
    outliving -= 1;
  }
}

function bodySize(body: string | ArrayBuffer | Uint8Array): number {
  return typeof body === "string" ? new TextEncoder().encode(body).length : body.byteLength;
}

const repeatedReplies = new RepeatedReplies();

const isBytes = (payload: Payload): payload is ArrayBuffer | Uint8Array =>
  payload instanceof ArrayBuffer || payload instanceof Uint8Array;

/** The reply `body` to the call `name` with `payload`, read in slices where it is long (replyReader.ts). */
function readCallReply(name: string, payload: Payload, body: ReplyBody): Promise<unknown> {
  // The large reads, asked again each time a screen opens, answer as before when their bytes are the same.
  if (!isBytes(payload) && SHARED_READS.has(name)) {
    return repeatedReplies.readBody(`${name} ${JSON.stringify(payload)}`, body);
  }
  return readReplyBody(body);
}

async function overHttp(name: string, payload: Payload): Promise<unknown> {
  const bytes = isBytes(payload);
  const body = bytes ? payload : JSON.stringify(payload);
  const response = await fetch(`/ipc/${encodeURIComponent(name)}`, {
    method: "POST",
    headers: {
      "Content-Type": bytes ? "application/octet-stream" : "application/json",
      "X-Ostravellium-Key": bridgeKey(),
    },
    body: body as BodyInit,
    keepalive: outliving > 0 && bodySize(body) <= OUTLIVING_BODY_LIMIT,
  });
  if (!response.ok) {
    throw `The back-end refused the call (HTTP ${response.status}).`;
  }
  return readCallReply(name, payload, await response.blob());
}

async function sendOnce(name: string, payload: Payload): Promise<unknown> {
  let reply: unknown;
  try {
    const ipc = window.__OSTRAVELLIUM_IPC__;
    if (typeof ipc === "function") {
      reply = await ipc(name, payload);
      // The desktop window's reply is one text; a long one is read as the HTTP path reads its bytes.
      if (typeof reply === "string" && reply.length >= SLICED_REPLY_LENGTH) {
        reply = await readCallReply(name, payload, reply);
      }
    } else {
      reply = await overHttp(name, payload);
    }
  } catch (failure) {
    throw errorText(failure);
  }
  return readEnvelope(reply);
}

const sharedReads = new SharedReads();

/**
 * Sends one command; resolves with its JSON result, rejects with its message
 * string. The note and folder lists asked again while the same list is on
 * its way share its answer (sharedReads.ts).
 */
export async function invoke<K extends CommandName>(name: K, ...args: InvokeArgs<K>): Promise<CommandResult<K>> {
  const payload = plainArgs(args[0] as Payload | undefined);
  const argsText = payload instanceof ArrayBuffer || payload instanceof Uint8Array ? null : JSON.stringify(payload);
  return sharedReads.send(name, argsText, () => sendOnce(name, payload)) as Promise<CommandResult<K>>;
}

/** The shape of `invoke`, for code that is handed a command caller (tests hand it a fake). */
export type Invoke = typeof invoke;
