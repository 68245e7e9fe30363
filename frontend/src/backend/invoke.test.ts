// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  BRIDGE_KEY_STORAGE,
  captureBridgeKey,
  insideDesktopShell,
  invoke,
  OUTLIVING_BODY_LIMIT,
  outlivingThePage,
  readEnvelope,
} from "./invoke";
import { SLICED_REPLY_LENGTH } from "./replyReader";

describe("readEnvelope", () => {
  it.each([
    ['{"ok":null}', null],
    ['{"ok":[1,2]}', [1, 2]],
    ['{"ok":{"first_run":true}}', { first_run: true }],
    ['{"ok":"text"}', "text"],
    [{ ok: 5 }, 5],
  ])("%j resolves to %j", (reply, expected) => {
    expect(readEnvelope(reply)).toEqual(expected);
  });

  it.each([
    ['{"err":"That username and password do not match."}', "That username and password do not match."],
    ['{"err":"Command nope not found"}', "Command nope not found"],
    ['{"err":{"code":1}}', '{"code":1}'],
    ["not json", "The back-end sent an answer that is not JSON: not json"],
    ["[1]", "The back-end sent an answer that is not a reply: [1]"],
    ["null", "The back-end sent an answer that is not a reply: null"],
  ])("%j rejects with %j", (reply, message) => {
    expect(() => readEnvelope(reply)).toThrow();
    try {
      readEnvelope(reply);
    } catch (failure) {
      expect(failure).toBe(message);
    }
  });
});

describe("captureBridgeKey", () => {
  beforeEach(() => sessionStorage.clear());

  it("keeps the key from the fragment and removes the fragment", () => {
    history.replaceState(null, "", "/profiles?x=1#key=ab12");
    captureBridgeKey();
    expect(sessionStorage.getItem(BRIDGE_KEY_STORAGE)).toBe("ab12");
    expect(location.pathname + location.search + location.hash).toBe("/profiles?x=1");
  });

  it("a kept key or the desktop bridge counts as inside the program", () => {
    expect(insideDesktopShell()).toBe(false);
    sessionStorage.setItem(BRIDGE_KEY_STORAGE, "k");
    expect(insideDesktopShell()).toBe(true);
    sessionStorage.clear();
    window.__OSTRAVELLIUM_IPC__ = async () => '{"ok":null}';
    expect(insideDesktopShell()).toBe(true);
    delete window.__OSTRAVELLIUM_IPC__;
  });

  it("leaves another fragment and the kept key alone", () => {
    sessionStorage.setItem(BRIDGE_KEY_STORAGE, "kept");
    history.replaceState(null, "", "/documents#block-1");
    captureBridgeKey();
    expect(sessionStorage.getItem(BRIDGE_KEY_STORAGE)).toBe("kept");
    expect(location.hash).toBe("#block-1");
  });
});

describe("invoke", () => {
  afterEach(() => {
    delete window.__OSTRAVELLIUM_IPC__;
    vi.unstubAllGlobals();
  });

  it("uses the desktop bridge when present, without undefined keys", async () => {
    const ipc = vi.fn(async () => '{"ok":{"id":1}}');
    window.__OSTRAVELLIUM_IPC__ = ipc;
    expect(await invoke("update_document", { id: "a", title: undefined, isFavorite: true })).toEqual({ id: 1 });
    expect(ipc).toHaveBeenCalledWith("update_document", { id: "a", isFavorite: true });
  });

  it("sends an empty object for a command without arguments", async () => {
    const ipc = vi.fn(async () => '{"ok":null}');
    window.__OSTRAVELLIUM_IPC__ = ipc;
    await invoke("profile_logout");
    expect(ipc).toHaveBeenCalledWith("profile_logout", {});
  });

  it("the note list asked twice at once is sent once; after a change it is sent again", async () => {
    const ipc = vi.fn(async (name: string) => (name === "list_documents" ? '{"ok":[{"id":"n"}]}' : '{"ok":1}'));
    window.__OSTRAVELLIUM_IPC__ = ipc;
    const [sidebar, screen] = await Promise.all([
      invoke("list_documents", { folderId: undefined }),
      invoke("list_documents", {}),
    ]);
    expect(screen).toBe(sidebar);
    expect(ipc).toHaveBeenCalledTimes(1);
    const before = invoke("list_documents", {});
    const trashed = invoke("bulk_trash_documents", { ids: ["n"] });
    const after = invoke("list_documents", {});
    await Promise.all([before, trashed, after]);
    expect(ipc.mock.calls.map(([name]) => name)).toEqual([
      "list_documents",
      "list_documents",
      "bulk_trash_documents",
      "list_documents",
    ]);
  });

  it("the desktop bridge's long note list, sent again with the same text, answers the same list", async () => {
    const list = (title: string) =>
      JSON.stringify({ ok: Array.from({ length: 20000 }, (_, i) => ({ id: `n${i}`, title: `${title} ${i} é` })) });
    const [first, renamed] = [list("Note"), list("Nope")];
    expect(first.length).toBeGreaterThanOrEqual(SLICED_REPLY_LENGTH);
    let reply = first;
    // Each reply a text of its own, as the bridge hands over a new one each time.
    window.__OSTRAVELLIUM_IPC__ = async () => [reply].join("");
    const read = await invoke("list_documents", {});
    expect(read).toEqual(JSON.parse(first).ok);
    expect(await invoke("list_documents", {})).toBe(read);
    const inFolder = await invoke("list_documents", { folderId: "f" });
    expect(inFolder).toEqual(read);
    expect(inFolder).not.toBe(read);
    reply = renamed;
    const changed = await invoke("list_documents", {});
    expect(changed).toEqual(JSON.parse(renamed).ok);
    reply = '{"err":"Sign in first."}';
    await expect(invoke("list_documents", {})).rejects.toBe("Sign in first.");
  });

  it("rejects with the message string of the envelope or of a thrown error", async () => {
    window.__OSTRAVELLIUM_IPC__ = async () => '{"err":"Only an admin can do that."}';
    await expect(invoke("profile_list")).rejects.toBe("Only an admin can do that.");
    window.__OSTRAVELLIUM_IPC__ = async () => {
      throw new Error("bridge closed");
    };
    await expect(invoke("profile_list")).rejects.toBe("bridge closed");
  });

  it("posts to /ipc/<name> with the kept key over HTTP", async () => {
    sessionStorage.setItem(BRIDGE_KEY_STORAGE, "f00d");
    const fetched = vi.fn(async (_url: string, _init: RequestInit) => new Response('{"ok":true}', { status: 200 }));
    vi.stubGlobal("fetch", fetched);
    expect(await invoke("delete_library_book", { id: "a b/c" })).toBe(true);
    const [url, init] = fetched.mock.calls[0]!;
    expect(url).toBe("/ipc/delete_library_book");
    expect(init.method).toBe("POST");
    expect(init.headers).toEqual({ "Content-Type": "application/json", "X-Ostravellium-Key": "f00d" });
    expect(init.body).toBe('{"id":"a b/c"}');
  });

  it("percent-encodes the command name and reports a refused call", async () => {
    const fetched = vi.fn(async (_url: string, _init: RequestInit) => new Response("", { status: 403 }));
    vi.stubGlobal("fetch", fetched);
    await expect(invoke("plugin:shell|open" as "profile_list")).rejects.toBe(
      "The back-end refused the call (HTTP 403).",
    );
    expect(fetched.mock.calls[0]![0]).toBe("/ipc/plugin%3Ashell%7Copen");
  });

  it("calls started inside outlivingThePage outlive the page, up to the browser's size limit", async () => {
    const fetched = vi.fn(async (_url: string, _init: RequestInit) => new Response('{"ok":null}', { status: 200 }));
    vi.stubGlobal("fetch", fetched);
    const big = "é".repeat(OUTLIVING_BODY_LIMIT / 2);
    const answers = outlivingThePage(() => [
      invoke("update_block", { id: "b", content: "last keys" }),
      invoke("update_block", { id: "b", content: big }),
    ]);
    const later = invoke("update_block", { id: "b", content: "after" });
    await Promise.all([...answers, later]);
    expect(fetched.mock.calls.map(([, init]) => init.keepalive)).toEqual([true, false, false]);
  });

  it("a network failure rejects with its message", async () => {
    vi.stubGlobal("fetch", async () => {
      throw new TypeError("Failed to fetch");
    });
    await expect(invoke("profile_session")).rejects.toBe("Failed to fetch");
  });
});
