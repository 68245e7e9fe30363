import { describe, expect, it } from "vitest";
import { readEnvelope } from "./invoke";
import { readReply, readReplyPieces } from "./replyReader";

/** The reply's bytes in pieces, cut at `cuts` (byte offsets). */
async function* arriving(reply: string, cuts: number[]): AsyncGenerator<Uint8Array> {
  const bytes = new TextEncoder().encode(reply);
  const edges = [0, ...cuts, bytes.length];
  for (let i = 1; i < edges.length; i += 1) yield bytes.slice(edges[i - 1], edges[i]);
}

/** What invoke makes of a reply: its result, or the message it rejects with. */
async function outcome(read: () => unknown | Promise<unknown>) {
  try {
    return { result: readEnvelope(await read()) };
  } catch (failure) {
    return { failure };
  }
}

const tricky = (i: number) => ({
  id: `n${i}`,
  title: `a, "quoted" ] } [ { title é 😀 \\ ${i}`,
  tags: [`t${i % 3}`, "x,y"],
  n: i,
  nested: { a: [1, { b: "]" }] },
});
const long = JSON.stringify({ ok: Array.from({ length: 3000 }, (_, i) => tricky(i)) });

const replies: Array<[string, string]> = [
  ["an empty list", '{"ok":[]}'],
  ["a list of numbers", '{"ok":[1,2,3]}'],
  ["a list of strings with commas and brackets", '{"ok":["a,b","]","\\"],[",""]}'],
  ["a list of strings ending in backslashes", String.raw`{"ok":["a\\","b\"c\\\"","\\\\",","]}`],
  ["a list of objects", JSON.stringify({ ok: [tricky(1), tricky(2)] })],
  ["a list with white space", '  { "ok" : [ 1 , [2, 3] , {"a": ","} ] }  '],
  ["a list of lists", '{"ok":[[],[[1],[2,[3]]],[]]}'],
  ["an object", '{"ok":{"first_run":true,"list":[1,2]}}'],
  ["null", '{"ok":null}'],
  ["a failure", '{"err":"That username and password do not match."}'],
  ["a list cut short", '{"ok":[1,2'],
  ["a list not JSON", '{"ok":[1,,2]}'],
  ["a list with something after it", '{"ok":[1,2]} x'],
  ["not JSON", "not json"],
];

describe("readReply", () => {
  it.each(replies)("%s, cut at every byte, is read as its whole text is", async (_, reply) => {
    const expected = await outcome(() => reply);
    const length = new TextEncoder().encode(reply).length;
    for (let cut = 0; cut <= length; cut += 1) {
      expect(await outcome(() => readReplyPieces(arriving(reply, [cut])))).toEqual(expected);
    }
    const everyByte = Array.from({ length: Math.max(0, length - 1) }, (_, i) => i + 1);
    expect(await outcome(() => readReplyPieces(arriving(reply, everyByte)))).toEqual(expected);
  });

  it("a long list, arriving in pieces that cut characters in two, is the same list", async () => {
    const length = new TextEncoder().encode(long).length;
    const cuts = Array.from({ length: Math.floor(length / 997) }, (_, i) => (i + 1) * 997);
    expect(await outcome(() => readReplyPieces(arriving(long, cuts)))).toEqual(await outcome(() => long));
    expect(await outcome(() => readReplyPieces(arriving(long, [])))).toEqual(await outcome(() => long));
  });

  it.each([
    ["a long list", long],
    [
      "a list longer than a piece of the gathered bytes",
      JSON.stringify({ ok: Array.from({ length: 12000 }, (_, i) => tricky(i)) }),
    ],
    ["an object", '{"ok":{"first_run":true}}'],
    ["a failure", '{"err":"Sign in first."}'],
    ["an empty body", ""],
  ])("%s, as a response, is read as its whole text is", async (_, reply) => {
    expect(await outcome(() => readReply(new Response(reply)))).toEqual(await outcome(() => reply));
  });
});
