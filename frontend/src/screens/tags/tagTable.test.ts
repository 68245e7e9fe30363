import { describe, expect, it } from "vitest";
import type { Task } from "../../backend/records";
import { note } from "../../testKit/testRecords";
import { buildTagTable, filterTags, renamedMessage, tagColors } from "./tagTable";

const documentOf = (fields: { id: string; tags: string[] }) => note(fields.id, fields);
const taskOf = (fields: { id: string; tags: string[] }): Task => ({
  title: `Task ${fields.id}`,
  description: null,
  completed: false,
  due_date: null,
  document_id: null,
  priority: 0,
  created_at: "",
  ...fields,
});

describe("buildTagTable", () => {
  it("counts notes and tasks per name as stored, most used first, ties in first-seen order", () => {
    const table = buildTagTable(
      [documentOf({ id: "1", tags: ["Work", "work"] }), documentOf({ id: "2", tags: ["work", "home"] })],
      [taskOf({ id: "t", tags: ["work", "later"] })],
    );
    expect(table.map(({ name, documents, tasks, count }) => [name, documents, tasks, count])).toEqual([
      ["work", 2, 1, 3],
      ["Work", 1, 0, 1],
      ["home", 1, 0, 1],
      ["later", 0, 1, 1],
    ]);
  });

  it("colours by first-seen position, the ninth tag taking the first colour again", () => {
    const names = Array.from({ length: 9 }, (_, i) => `t${i}`);
    const table = buildTagTable([documentOf({ id: "1", tags: names })], []);
    expect(table.map((entry) => entry.color)).toEqual([...tagColors, tagColors[0]]);
  });
});

describe("filterTags", () => {
  const table = buildTagTable([documentOf({ id: "1", tags: ["Reading", "ideas", "read later"] })], []);
  it.each([
    ["", ["Reading", "ideas", "read later"]],
    ["   ", ["Reading", "ideas", "read later"]],
    ["READ", ["Reading", "read later"]],
    [" later", ["read later"]],
    ["zzz", []],
  ])("%j shows %j", (search, names) => {
    expect(filterTags(table, search).map((entry) => entry.name)).toEqual(names);
  });
});

describe("renamedMessage", () => {
  it.each([
    ["work", "Work", 0, "Renamed #work to #Work in 0 items."],
    ["plan", "goal", 1, "Renamed #plan to #goal in 1 item."],
    ["old", null, 3, "Deleted #old from 3 items."],
  ])("%s → %s", (from, to, changed, text) => {
    expect(renamedMessage(from, to as string | null, changed)).toBe(text);
  });
});
