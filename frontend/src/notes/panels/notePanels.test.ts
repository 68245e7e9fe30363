// Pure logic of the note page's panels: outline and counts, word goal,
// properties, the block menu and pickers, and the template catalogue.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { Block } from "../../backend/records";
import { note } from "../../testKit/testRecords";
import {
  filterBlockMenu,
  insertMention,
  insertWikiLink,
  openWikiLinkQuery,
  pickerNotes,
  textAfterLast,
  textBeforeSlash,
} from "../editor/blockMenu";
import { formatVersionTime, noteDateText } from "../noteDates";
import { categoryImages, noteTemplates, templateCategories, templateImage, templatesIn } from "../noteTemplates";
import {
  buildOutline,
  countWordTokens,
  goalFromAnswer,
  goalOf,
  goalProgress,
  noteCharacterCount,
  noteWordCount,
  readingTimeText,
} from "./outline";
import {
  applyPropertyForm,
  formFor,
  newPropertyForm,
  propertyDateText,
  propertyKind,
  withKind,
  withoutProperty,
} from "./properties";

const block = (id: string, block_type: string, content: string): Block => ({
  id,
  document_id: "n",
  block_type,
  content,
  position: 0,
  parent_id: null,
  props: {},
});

describe("outline and counts", () => {
  it("lists non-empty headings in order with their levels, at most 100", () => {
    const blocks = [
      block("a", "heading1", "  Intro "),
      block("b", "text", "body"),
      block("c", "heading2", "   "),
      block("d", "heading3", "Detail"),
      block("e", "quote", "Not a heading"),
    ];
    expect(buildOutline(blocks)).toEqual([
      { blockId: "a", level: 1, text: "Intro" },
      { blockId: "d", level: 3, text: "Detail" },
    ]);
    // A block type read from the vault finds nothing inherited.
    expect(buildOutline([block("p", "constructor", "x"), block("q", "__proto__", "y")])).toEqual([]);
    const many = Array.from({ length: 120 }, (_, i) => block(`h${i}`, "heading2", `H${i}`));
    const outline = buildOutline(many);
    expect(outline).toHaveLength(100);
    expect(outline[99]?.blockId).toBe("h99");
    expect(buildOutline([block("x", "text", "no headings")])).toEqual([]);
  });

  it.each([
    ["- – 42 word", 2],
    ["", 0],
    ["   ", 0],
    ["one two\tthree\nfour", 4],
    ["café naïve", 2],
    ["日本語 テキスト", 2],
    ["!!! ??? ...", 0],
    ["😀 😀 a", 1],
    ["Ωμέγα", 1],
  ])("%j counts %i words", (text, words) => {
    expect(countWordTokens(text)).toBe(words);
  });

  it("sums words over every block and characters in UTF-16 units", () => {
    const blocks = [block("a", "heading1", "Two words"), block("b", "code", "x = 1"), block("c", "table", "")];
    expect(noteWordCount(blocks)).toBe(4);
    expect(noteCharacterCount([block("a", "text", "😀a")])).toBe(3);
  });

  it.each([
    [0, "Empty note"],
    [1, "1 min read"],
    [220, "1 min read"],
    [221, "2 min read"],
  ])("%i words read as %j", (words, text) => {
    expect(readingTimeText(words)).toBe(text);
  });

  it("goal progress", () => {
    expect(goalProgress(750, 500)).toEqual({ goal: 500, percent: 100, remaining: 0, done: true });
    expect(goalProgress(125, 500)).toEqual({ goal: 500, percent: 25, remaining: 375, done: false });
    expect(goalProgress(1, 3)).toEqual({ goal: 3, percent: 33, remaining: 2, done: false });
    expect(goalProgress(10, 12.9)?.goal).toBe(12);
    expect(goalProgress(10, 0.5)).toBeNull();
    expect(goalProgress(10, 0)).toBeNull();
    expect(goalProgress(10, Number.POSITIVE_INFINITY)).toBeNull();
    expect(goalProgress(10, Number.NaN)).toBeNull();
  });

  it.each([
    ["12abc", 12],
    ["500", 500],
    ["0", 0],
    ["-5", null],
    ["letters", null],
    ["", null],
    [null, null],
  ])("the goal prompt answered %j sets %j", (answer, goal) => {
    expect(goalFromAnswer(answer)).toBe(goal);
  });

  it("reads the goal property only when it is a number; a text of digits is no goal", () => {
    expect(goalOf({ goal: 750 })).toBe(750);
    expect(goalOf({ goal: "300" })).toBe(0);
    expect(goalOf({ goal: "500" })).toBe(0);
    expect(goalOf({ goal: "lots" })).toBe(0);
    expect(goalOf({ goal: true })).toBe(0);
    expect(goalOf({})).toBe(0);
    expect(goalOf(undefined)).toBe(0);
  });
});

describe("properties", () => {
  it.each([
    [true, "boolean"],
    [3.5, "number"],
    ["2025-03-05", "date"],
    ["2025-3-5", "text"],
    ["HTTPS://example.com", "url"],
    ["http:/broken", "text"],
    ["ftp://example.com", "text"],
    ["words", "text"],
  ])("%j is of kind %s", (value, kind) => {
    expect(propertyKind(value)).toBe(kind);
  });

  it("saves a form in the panel's order of checks", () => {
    const props = { Status: "draft", Pages: 3 };
    const save = (form: Partial<ReturnType<typeof newPropertyForm>>) =>
      applyPropertyForm(props, { ...newPropertyForm(), ...form });
    expect(save({ name: "  " })).toEqual({ error: "Give the property a name." });
    expect(save({ name: " Tags ", value: "x" })).toEqual({ error: '"Tags" is reserved for the note itself.' });
    expect(save({ name: "UPDATED", value: "x" })).toEqual({ error: '"UPDATED" is reserved for the note itself.' });
    expect(save({ name: "Count", kind: "number", value: "12 apples" })).toEqual({ error: "That is not a number." });
    expect(save({ name: "Count", kind: "number", value: " " })).toEqual({ error: "That is not a number." });
    expect(save({ name: "Count", kind: "number", value: "0" })).toEqual({
      properties: { Status: "draft", Pages: 3, Count: 0 },
    });
    expect(save({ name: "Note", value: "   " })).toEqual({ error: "Give the property a value, or remove it instead." });
    expect(save({ name: "Done", kind: "boolean", value: "true" })).toEqual({ properties: { ...props, Done: true } });
    expect(save({ name: "Done", kind: "boolean", value: "yes" })).toEqual({ properties: { ...props, Done: false } });
    // A name differing only in letter case replaces the old entry.
    expect(save({ name: "status", value: " final " })).toEqual({ properties: { Pages: 3, status: "final" } });
    // An edited property keeps its name whatever the name field holds.
    expect(applyPropertyForm(props, { ...formFor("Pages", 3), name: "ignored", value: "4" })).toEqual({
      properties: { Status: "draft", Pages: 4 },
    });
  });

  it("stores a name that plain assignment would drop", () => {
    const saved = applyPropertyForm({}, { ...newPropertyForm(), name: "__proto__", value: "x" });
    expect(JSON.stringify(saved)).toBe('{"properties":{"__proto__":"x"}}');
    expect(JSON.stringify(withoutProperty(JSON.parse('{"__proto__":"a","b":1}'), "b"))).toBe('{"__proto__":"a"}');
  });

  it("switching to yes / no ticks the box; other switches keep the text", () => {
    const form = formFor("Mood", "good");
    expect(withKind(form, "boolean")).toMatchObject({ kind: "boolean", value: "true" });
    expect(withKind(formFor("Flag", false), "boolean")).toMatchObject({ value: "false" });
    expect(withKind(form, "number")).toMatchObject({ kind: "number", value: "good" });
    expect(formFor("Flag", false)).toEqual({ name: "Flag", value: "false", kind: "boolean", existing: "Flag" });
  });

  it("shows dates as local dates and keeps unreadable ones", () => {
    expect(propertyDateText("2025-03-05")).toBe("Mar 5, 2025");
    expect(propertyDateText("2025-02-30")).toBe("2025-02-30");
    expect(noteDateText("2025-03-05T12:00:00")).toBe("Mar 5, 2025");
    expect(formatVersionTime("not a time")).toBe("not a time");
    expect(formatVersionTime("2025-03-05T15:07:00")).toMatch(/Mar \d+.*\d{1,2}:\d{2}/);
  });
});

describe("the block menu and the pickers", () => {
  it("filters on label, type and description", () => {
    expect(filterBlockMenu("")).toHaveLength(19);
    expect(filterBlockMenu("heading").map((e) => e.type)).toEqual(["heading1", "heading2", "heading3"]);
    expect(filterBlockMenu("numberedlist").map((e) => e.type)).toEqual(["numberedList"]);
    // The entry the filter names comes before the Quote whose description holds it.
    expect(filterBlockMenu("callout").map((e) => e.type)).toEqual(["callout", "quote"]);
    expect(filterBlockMenu("zzz")).toEqual([]);
  });

  it("reads the filter and queries from the typed text", () => {
    expect(textAfterLast("a/b/Hea", "/")).toBe("hea");
    expect(textAfterLast("mail @Pro", "@")).toBe("pro");
    expect(openWikiLinkQuery("see [[My Page")).toBe("my page");
    expect(openWikiLinkQuery("see [[Done]] and [[Op")).toBe("op");
    expect(openWikiLinkQuery("see [[Done]]")).toBeNull();
    expect(openWikiLinkQuery("no brackets")).toBeNull();
  });

  it("a chosen type keeps only the text before the last slash", () => {
    expect(textBeforeSlash("half/way text /head")).toBe("half/way text");
    expect(textBeforeSlash("/")).toBe("");
  });

  it("offers the first five matching notes", () => {
    const docs = ["Alpha", "alphabet", "Beta", "ALPS", "Alpine", "alpaca", "alpha two"].map((t, i) =>
      note(`${i}`, { title: t }),
    );
    expect(pickerNotes(docs, "al").map((d) => d.title)).toEqual(["Alpha", "alphabet", "ALPS", "Alpine", "alpaca"]);
    expect(pickerNotes(docs, "")).toHaveLength(5);
    expect(pickerNotes(docs, "zz")).toEqual([]);
  });

  it("writes mentions and wiki links over the end of the text", () => {
    const doc = { id: "id-1", title: "Project Plan" };
    expect(insertMention("see @Proj", doc)).toBe("see @[Project Plan](doc:id-1)");
    expect(insertMention("a@b @", doc)).toBe("a@b @[Project Plan](doc:id-1)");
    expect(insertMention("line @x\nnext", doc)).toBe("line @x\nnext");
    expect(insertWikiLink("see [[My Page", "my page")).toBe("see [[my page]]");
    expect(insertWikiLink("[[a]] and [[b", "B note")).toBe("[[a]] and [[B note]]");
    expect(insertWikiLink("nothing open", "x")).toBe("nothing open");
  });
});

describe("the template catalogue", () => {
  it("holds 50 templates, each of a known category and with a picture", () => {
    expect(noteTemplates).toHaveLength(50);
    expect(new Set(noteTemplates.map((t) => t.id)).size).toBe(50);
    const categories = new Set(templateCategories.map((c) => c.id));
    expect(noteTemplates.filter((t) => !categories.has(t.category))).toEqual([]);
    const icons = new Set(noteTemplates.map((t) => t.icon));
    expect(icons.size).toBe(42);
    for (const icon of icons) expect(templateImage(icon)).toBe(`/generated-assets/template-${icon}.png`);
    expect(templateImage("noSuchIcon")).toBe("/generated-assets/template-file.png");
    expect(templateImage("constructor")).toBe("/generated-assets/template-file.png");
    expect(Object.keys(categoryImages).sort()).toEqual(["all", ...categories].sort());
  });

  it("lists a category in catalogue order and every template for all", () => {
    expect(templatesIn("all")).toEqual(noteTemplates);
    expect(templatesIn("gamedev").map((t) => t.id)).toEqual(["gdd_master"]);
    expect(templatesIn("finance").map((t) => t.id)).toEqual([
      "finance",
      "finance_budget",
      "finance_invest",
      "finance_debt",
    ]);
  });

  it("every template id is one the back-end's template table knows", () => {
    const folder = fileURLToPath(new URL("../../../../src/templates/", import.meta.url));
    const table = readdirSync(folder)
      .filter((name) => name.endsWith("_templates.cpp") || name.endsWith("_template.cpp"))
      .map((name) => readFileSync(join(folder, name), "utf8"))
      .join("\n");
    const known = new Set(Array.from(table.matchAll(/\{"([a-z_]+)", [{k]/g), (m) => m[1]));
    expect(noteTemplates.filter((t) => !known.has(t.id)).map((t) => t.id)).toEqual([]);
  });
});
