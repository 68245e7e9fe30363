import { describe, expect, it } from "vitest";
import { readEnvelope } from "./invoke";
import { READ_BYTES, readReplyBody, readReplyPieces, readReplyText, SLICED_REPLY_LENGTH } from "./replyReader";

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

describe("readReplyBody", () => {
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
    expect(await outcome(async () => readReplyBody(await new Response(reply).blob()))).toEqual(
      await outcome(() => reply),
    );
  });
});

describe("readReplyText", () => {
  /** A list reply long enough to be read in slices, its array's elements written between `open` and `close`. */
  const longList = (open: string, close: string, element = (i: number) => JSON.stringify(tricky(i))) =>
    `${open}${Array.from({ length: 10000 }, (_, i) => element(i)).join(",")}${close}`;
  // A character of two UTF-16 code units that straddles the edge between two parts of the text.
  const straddling = `{"ok":["${"a".repeat(READ_BYTES - 9)}😀",${longList("", "]}")}`;

  const longReplies: Array<[string, string]> = [
    ["a long list", long],
    ["a list longer than several parts", JSON.stringify({ ok: Array.from({ length: 12000 }, (_, i) => tricky(i)) })],
    ["a list with a character cut in two by a part's edge", straddling],
    [
      "a list of escapes and non-ASCII text",
      longList('{"ok":[', "]}", (i) => String.raw`"\u0022\"\\\/\b\f\n\r\t\ud83d\ude00 ${i} é ü 漢字 ` + '\u2028 😀"'),
    ],
    [
      "a list with white space",
      longList(' \n\t{ "ok" :\r\n [ ', " \n] }\n ", (i) => ` ${JSON.stringify(tricky(i))}\t`),
    ],
    ["a list of lists", longList('{"ok":[', "]}", (i) => `[[${i}],[],[[${i}, "]", {"a": [${i}]}]]]`)],
    ["a list with a comma after its last element", longList('{"ok":[', ",]}")],
    ["a list with a comma before its first element", longList('{"ok":[,', "]}")],
    ["a list with two commas in a row", longList('{"ok":[', "]}").replace("},{", "},,{")],
    ["a list closed by a brace", longList('{"ok":[', "}}")],
    ["a list cut short", longList('{"ok":[', "")],
    ["a list followed by white space JSON does not allow", longList('{"ok":[', "]}\u00a0")],
    ["a list followed by a failure", longList('{"ok":[', '],"err":"Sign in first."}')],
    ["a list followed by another result", longList('{"ok":[', '],"ok":5}')],
    ["a list reply with something after it", longList('{"ok":[', "]} x")],
    ["an object holding lists", longList('{"ok":{"nodes":[', '],"links":[]}}')],
    ["a long text", JSON.stringify({ ok: 'é, ["] '.repeat(READ_BYTES) })],
    ["a long failure", JSON.stringify({ err: `Failed: ${"x".repeat(READ_BYTES)}` })],
    ["long text that is not JSON", `not json ${"x".repeat(READ_BYTES)}`],
  ];

  it.each(longReplies)("%s is read in slices as its whole text is", async (_, reply) => {
    expect(reply.length).toBeGreaterThanOrEqual(SLICED_REPLY_LENGTH);
    expect(await outcome(() => readReplyText(reply))).toEqual(await outcome(() => reply));
  });

  // Over HTTP a list reply followed by more of the envelope is refused as not JSON; the back-end never sends one.
  const notAfterTheList = new Set(["a list followed by a failure", "a list followed by another result"]);
  it.each(longReplies.filter(([what]) => !notAfterTheList.has(what)))(
    "%s, as bytes in pieces, is read as its whole text is",
    async (_, reply) => {
      const length = new TextEncoder().encode(reply).length;
      const cuts = Array.from({ length: Math.floor(length / 9973) }, (_, i) => (i + 1) * 9973);
      expect(await outcome(() => readReplyPieces(arriving(reply, cuts)))).toEqual(await outcome(() => reply));
    },
  );

  it.each(replies)("%s, a short text, is read as its whole text is", async (_, reply) => {
    expect(await outcome(() => readReplyText(reply))).toEqual(await outcome(() => reply));
  });

  it("a long list reply is answered already parsed, as the same list", async () => {
    const read = await readReplyText(long);
    expect(typeof read).toBe("object");
    expect(readEnvelope(read)).toEqual(JSON.parse(long).ok);
  });
});
