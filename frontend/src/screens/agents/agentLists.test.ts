import { describe, expect, it } from "vitest";
import {
  activePreset,
  answerFits,
  appendNew,
  countOf,
  deleteAgentQuestion,
  deleteConversationQuestion,
  foundModelsText,
  modelAfterSearch,
  prependNew,
  putFirst,
  removeAndReselect,
  replaceInPlace,
} from "./agentLists";

const row = (id: string, title = id) => ({ id, title });
const ids = (list: Array<{ id: string }>) => list.map((item) => item.id);

describe("agent lists", () => {
  it("puts a new item first, and a known one moves there without a copy", () => {
    expect(ids(putFirst([row("a"), row("b")], row("c")))).toEqual(["c", "a", "b"]);
    expect(ids(putFirst([row("a"), row("b")], row("b")))).toEqual(["b", "a"]);
  });

  it("replaces a conversation in its place, and ignores one not listed", () => {
    const list = [row("a"), row("b", "New chat"), row("c")];
    expect(replaceInPlace(list, row("b", "Plan the garden"))).toEqual([
      row("a"),
      row("b", "Plan the garden"),
      row("c"),
    ]);
    expect(replaceInPlace(list, row("z"))).toEqual(list);
  });

  it("adds messages and facts once, whichever answer brought them first", () => {
    expect(ids(appendNew([row("m1"), row("m2")], [row("m2"), row("m3"), row("m3")]))).toEqual(["m1", "m2", "m3"]);
    expect(ids(prependNew([row("f1")], [row("f2"), row("f3"), row("f1")]))).toEqual(["f2", "f3", "f1"]);
  });

  it.each([
    {
      name: "the selected one goes: the first left",
      list: ["a", "b", "c"],
      remove: "a",
      selected: "a",
      left: ["b", "c"],
      next: "b",
    },
    {
      name: "a middle selected one goes: still the first left",
      list: ["a", "b", "c"],
      remove: "b",
      selected: "b",
      left: ["a", "c"],
      next: "a",
    },
    {
      name: "another one goes: the selection stays",
      list: ["a", "b", "c"],
      remove: "c",
      selected: "a",
      left: ["a", "b"],
      next: "a",
    },
    { name: "the last one goes: nothing", list: ["a"], remove: "a", selected: "a", left: [], next: null },
    {
      name: "nothing was selected: still nothing",
      list: ["a", "b"],
      remove: "a",
      selected: null,
      left: ["b"],
      next: null,
    },
  ])("removing: $name", ({ list, remove, selected, left, next }) => {
    const after = removeAndReselect(
      list.map((id) => row(id)),
      remove,
      selected,
    );
    expect(ids(after.list)).toEqual(left);
    expect(after.selected).toBe(next);
  });
});

describe("agent texts", () => {
  it.each([
    [0, "0 agents"],
    [1, "1 agent"],
    [2, "2 agents"],
  ])("%i agents read %s", (count, text) => expect(countOf(count, "agent")).toBe(text));

  it("asks before deleting with the name in straight quotation marks", () => {
    expect(deleteAgentQuestion("Editor")).toBe('Delete "Editor" and everything it remembers?');
    expect(deleteConversationQuestion("New chat")).toBe('Delete the conversation "New chat"?');
  });
});

describe("model settings", () => {
  it.each([
    ["http://localhost:11434/v1", "Ollama"],
    ["http://localhost:1234/v1", "LM Studio"],
    ["http://localhost:1234/v1/", null],
    ["", null],
  ])("the address %j marks the preset %j", (address, label) => expect(activePreset(address)).toBe(label));

  it.each([
    { entered: "", found: ["llama3.2"], model: "llama3.2" },
    { entered: "", found: ["a", "b", "c"], model: "" },
    { entered: "mistral", found: ["llama3.2"], model: "mistral" },
    { entered: "", found: [], model: "" },
  ])("a search finding $found leaves the model $model when it was $entered", ({ entered, found, model }) => {
    expect(modelAfterSearch(entered, found)).toBe(model);
  });

  it("lists the found models after their count", () => {
    expect(foundModelsText(["a", "b", "c"])).toBe("3 models found: a, b, c");
    expect(foundModelsText(["a"])).toBe("1 model found: a");
  });
});

describe("late answers", () => {
  const asked = { agentId: "ag1", sessionId: "s1" };
  it.each([
    { name: "still shown", shown: { agentId: "ag1", sessionId: "s1" }, messages: true, agentLists: true },
    {
      name: "another conversation of the agent",
      shown: { agentId: "ag1", sessionId: "s2" },
      messages: false,
      agentLists: true,
    },
    {
      name: "no conversation of the agent",
      shown: { agentId: "ag1", sessionId: null },
      messages: false,
      agentLists: true,
    },
    { name: "another agent", shown: { agentId: "ag2", sessionId: "s9" }, messages: false, agentLists: false },
    { name: "no agent", shown: { agentId: null, sessionId: null }, messages: false, agentLists: false },
  ])("$name", ({ shown, messages, agentLists }) => {
    expect(answerFits(asked, shown)).toEqual({ messages, agentLists });
  });
});
