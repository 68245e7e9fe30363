import { describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { LEGACY_LIBRARY_KEY, moveLegacyBooks } from "./legacyLibrary";

function memoryStorage(value: string | null): Storage {
  const items = new Map<string, string>();
  if (value !== null) items.set(LEGACY_LIBRARY_KEY, value);
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, v: string) => void items.set(key, v),
    removeItem: (key: string) => void items.delete(key),
    clear: () => items.clear(),
    key: () => null,
    get length() {
      return items.size;
    },
  };
}

const NOW = new Date("2026-02-02T00:00:00.000Z");
const stored = JSON.stringify([
  { id: "old-1", title: "Kept", chapters: [{ title: " ", content: "Text", order: 2 }, { content: 5 }, "x"] },
  { title: "No id", author: "Ann", file_type: "epub", color: "from-red-700 to-red-900", created_at: "2020-01-01" },
  { author: "no title" },
]);

describe("moving the old library", () => {
  it("sends each readable book and removes the old list when all arrived", async () => {
    const bridge = fakeBridge({ add_library_book: (args: Record<string, unknown>) => args.book });
    const storage = memoryStorage(stored);
    expect(await moveLegacyBooks(storage, NOW, bridge.call)).toEqual({ moved: 2, failed: 0 });
    const sent = bridge.calls.map((c) => c.args.book as Record<string, unknown>);
    expect(sent[0]).toEqual({
      id: "old-1",
      title: "Kept",
      author: "Unknown author",
      file_type: "txt",
      color: "",
      chapters: [{ title: "Chapter", content: "Text", order: 2 }],
      created_at: NOW.toISOString(),
    });
    expect([sent[1]?.author, sent[1]?.file_type, sent[1]?.created_at, /^book_/.test(String(sent[1]?.id))]).toEqual([
      "Ann",
      "epub",
      "2020-01-01",
      true,
    ]);
    expect(storage.getItem(LEGACY_LIBRARY_KEY)).toBeNull();
  });

  it("keeps the old list when a book could not be sent", async () => {
    let first = true;
    const bridge = fakeBridge({
      add_library_book: () => {
        if (!first) throw "disk full";
        first = false;
        return null;
      },
    });
    const storage = memoryStorage(stored);
    expect(await moveLegacyBooks(storage, NOW, bridge.call)).toEqual({ moved: 1, failed: 1 });
    expect(storage.getItem(LEGACY_LIBRARY_KEY)).toBe(stored);
  });

  it.each([
    ["nothing stored", null, null],
    ["text that is not JSON", "{oops", null],
    ["JSON that is not a list", '{"a":1}', '{"a":1}'],
  ])("moves nothing from %s", async (_, value, left) => {
    const bridge = fakeBridge({});
    const storage = memoryStorage(value);
    expect(await moveLegacyBooks(storage, NOW, bridge.call)).toEqual({ moved: 0, failed: 0 });
    expect([bridge.calls.length, storage.getItem(LEGACY_LIBRARY_KEY)]).toEqual([0, left]);
  });
});
