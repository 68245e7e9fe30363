import { describe, expect, it } from "vitest";
import { readUsage, recordUsage, UNREADABLE_USAGE_KEY, USAGE_KEY, writeUsage } from "./paletteUsage";

function memoryStorage(initial: Record<string, string> = {}): Storage {
  const items = new Map(Object.entries(initial));
  return {
    get length() {
      return items.size;
    },
    clear: () => items.clear(),
    getItem: (key) => items.get(key) ?? null,
    key: (index) => [...items.keys()][index] ?? null,
    removeItem: (key) => void items.delete(key),
    setItem: (key, value) => void items.set(key, String(value)),
  };
}

const refusing: Storage = {
  ...memoryStorage(),
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {
    throw new Error("full");
  },
};

describe("the usage record", () => {
  it("reads back what was written", () => {
    const storage = memoryStorage();
    writeUsage(
      storage,
      new Map([
        ["graph", 5],
        ["doc-1", 7],
      ]),
    );
    expect(readUsage(storage)).toEqual(
      new Map([
        ["graph", 5],
        ["doc-1", 7],
      ]),
    );
  });

  it.each([
    ["nothing stored", null],
    ["not JSON", "{oops"],
    ["a list", "[1,2]"],
    ["a number", "42"],
    ["null", "null"],
  ])("%s reads as an empty record", (_what, text) => {
    const storage = memoryStorage(text === null ? {} : { [USAGE_KEY]: text });
    expect(readUsage(storage).size).toBe(0);
  });

  it("keeps an unreadable record under its side key before anything replaces it", () => {
    const storage = memoryStorage({ [USAGE_KEY]: "{oops" });
    readUsage(storage);
    writeUsage(storage, new Map([["graph", 1]]));
    expect(storage.getItem(UNREADABLE_USAGE_KEY)).toBe("{oops");
  });

  it("drops entries whose time is not a finite number, and ids such as __proto__ are plain entries", () => {
    const storage = memoryStorage({ [USAGE_KEY]: '{"a":1,"b":"2","c":null,"d":1e999,"__proto__":3}' });
    expect(readUsage(storage)).toEqual(
      new Map([
        ["a", 1],
        ["__proto__", 3],
      ]),
    );
  });

  it("storage that refuses reads and writes leaves an empty record and throws nothing", () => {
    expect(readUsage(refusing).size).toBe(0);
    expect(() => writeUsage(refusing, new Map([["a", 1]]))).not.toThrow();
    expect(readUsage(null).size).toBe(0);
  });

  it("after 41 different entries were used the 40 most recent stay", () => {
    let record = new Map<string, number>();
    for (let i = 0; i <= 40; i += 1) record = recordUsage(record, `item-${i}`, 1000 + i);
    expect(record.size).toBe(40);
    expect(record.has("item-0")).toBe(false);
    expect(record.get("item-40")).toBe(1040);
    // Using a known entry again only moves its time.
    expect(recordUsage(record, "item-1", 5000).get("item-1")).toBe(5000);
  });
});
