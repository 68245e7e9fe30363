import { describe, expect, it } from "vitest";
import { SharedRowValues } from "./sharedRowValues";

const note = (i: number) => ({
  id: `d-${i}`,
  title: `Note ${i}`,
  content: "",
  folder_id: i % 5 === 0 ? null : `f-${i % 20}`,
  tags: [`topic${i % 50}`, "list", i % 7],
  created_at: `2025-01-01T00:${String(i % 60).padStart(2, "0")}:00.000Z`,
  updated_at: `2025-01-01T00:${String((i * 7) % 60).padStart(2, "0")}:00.000Z`,
  is_favorite: i % 20 === 0,
  properties: (i % 3 === 0 ? { status: "", list: [], inner: {} } : {}) as Record<string, unknown>,
  aliases: i % 4 === 0 ? [`alias ${i}`] : [],
});

const lists: Array<[string, unknown[]]> = [
  ["notes with repeated folders and tags, equal and different times", Array.from({ length: 5000 }, (_, i) => note(i))],
  ["rows that are not objects, beside objects", [1, "a", null, [], ["x", "x"], { a: [] }, true, { a: {} }]],
  ["rows with deeper empty lists and objects", [{ a: { b: [], c: {} }, d: [[], {}] }]],
  [
    "rows whose fields hold numbers and nulls",
    [
      { a: 1, b: null, c: 1.5 },
      { a: 2, b: "x", c: null },
    ],
  ],
  [
    "rows whose lists of strings join to the same text",
    [
      { tags: ["a\u0000b"] },
      { tags: ["a", "b"] },
      { tags: ["a\u0000b"] },
      { tags: ["a", "b", ""] },
      { tags: ["a", "b"] },
    ],
  ],
];

describe("SharedRowValues", () => {
  it.each(lists)("%s stay the same values, in pieces as in one", (_, rows) => {
    const text = JSON.stringify(rows);
    const whole = JSON.parse(text) as unknown[];
    new SharedRowValues().shareIn(whole);
    expect(whole).toEqual(rows);
    const pieces = JSON.parse(text) as unknown[];
    const shared = new SharedRowValues();
    for (let at = 0; at < pieces.length; at += 333) shared.shareIn(pieces.slice(at, at + 333));
    expect(pieces).toEqual(rows);
  });

  it("a row's empty list or object, or list of strings equal to another row's, is shared frozen, so no change to one row's can show in another's", () => {
    type Row = ReturnType<typeof note>;
    const tagged = (tags: string[]) => ({ ...note(1), tags });
    const rows = JSON.parse(JSON.stringify([note(1), note(2), tagged(["a", "b"]), tagged(["a", "b"])])) as Row[];
    new SharedRowValues().shareIn(rows);
    const [first, second, third, fourth] = rows as [Row, Row, Row, Row];
    expect(first.aliases).toBe(second.aliases);
    expect(first.properties).toBe(second.properties);
    expect(third.tags).toBe(fourth.tags);
    expect(() => (first.aliases as string[]).push("x")).toThrow(TypeError);
    expect(() => Object.assign(first.properties, { x: 1 })).toThrow(TypeError);
    expect(() => (third.tags as unknown[]).push("x")).toThrow(TypeError);
    expect(second.aliases).toEqual([]);
    expect(second.properties).toEqual({});
    expect(fourth.tags).toEqual(["a", "b"]);
  });

  it("empty lists and objects deeper than a row's own fields stay the row's own and changeable", () => {
    const rows = JSON.parse(JSON.stringify([note(3), note(6)])) as Array<ReturnType<typeof note>>;
    new SharedRowValues().shareIn(rows);
    const [first, second] = rows as [ReturnType<typeof note>, ReturnType<typeof note>];
    expect(first.properties.list).not.toBe(second.properties.list);
    (first.properties.list as string[]).push("x");
    expect(second.properties.list).toEqual([]);
  });
});
