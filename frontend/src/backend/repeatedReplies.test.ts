import { describe, expect, it } from "vitest";
import { readEnvelope } from "./invoke";
import { RepeatedReplies } from "./repeatedReplies";
import { READ_BYTES } from "./replyReader";

const list = (count: number, title = (i: number) => `Note ${i}`) =>
  JSON.stringify({ ok: Array.from({ length: count }, (_, i) => ({ id: `n${i}`, title: title(i) })) });
/** Longer than two pieces of the gathered bytes, so a change may sit in any piece. */
const long = list(40000);
const lastNote = 39999;

/** What invoke makes of a reply: its result, or the message it rejects with. */
async function outcome(read: () => unknown | Promise<unknown>) {
  try {
    return readEnvelope(await read());
  } catch (failure) {
    return failure;
  }
}

describe("a read asked again", () => {
  it("with the same bytes answers the same object; with other bytes, the new answer", async () => {
    expect(long.length).toBeGreaterThan(2 * READ_BYTES);
    const replies = new RepeatedReplies();
    const first = readEnvelope(await replies.readBody("list_documents {}", await new Response(long).blob()));
    expect(readEnvelope(await replies.readBody("list_documents {}", await new Response(long).blob()))).toBe(first);

    const changes: Array<[string, string]> = [
      ["the first note renamed, same length", list(40000, (i) => (i === 0 ? "Nope 0" : `Note ${i}`))],
      ["the last note renamed, same length", list(40000, (i) => (i === lastNote ? `Nope ${i}` : `Note ${i}`))],
      ["a note more", list(40001)],
      ["a failure", '{"err":"Sign in first."}'],
    ];
    let before = first;
    for (const [what, reply] of changes) {
      const answer = await outcome(async () => replies.readBody("list_documents {}", await new Response(reply).blob()));
      expect(answer, what).toEqual(await outcome(() => reply));
      expect(answer, what).not.toBe(before);
      before = answer;
    }
  });

  it("answers nothing kept for another call", async () => {
    const replies = new RepeatedReplies();
    const all = readEnvelope(await replies.readBody("list_documents {}", await new Response(long).blob()));
    const first = readEnvelope(await replies.readBody('list_documents {"limit":50}', await new Response(long).blob()));
    expect(first).toEqual(all);
    expect(first).not.toBe(all);
  });
});
