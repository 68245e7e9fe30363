import { describe, expect, it } from "vitest";
import { buildTimeline } from "./timeline";
import { family, person, treeOf } from "../testKit/testTrees";

describe("buildTimeline", () => {
  it("orders dated entries by year and name, then the undated ones by name", () => {
    const tree = treeOf(
      [
        person("a", { given: "Zoe", birth: { date: "1900", place: "Hull" }, nickname: "Z" }),
        person("b", {
          given: "Bob",
          death: { date: "", place: "Leeds" },
          events: [
            { id: "e1", type: "other", label: " ", date: "1900", place: "", note: "went", citations: [] },
            { id: "e2", type: "census", label: "ignored", date: "", place: "", note: "", citations: [] },
          ],
        }),
      ],
      [
        family("f1", ["a", "b"], [], {
          marriage: { date: "1890", place: "" },
          divorce: { date: "", place: "York" },
          notes: "at church",
        }),
        family("f2", [], ["a"], { marriage: { date: "1800", place: "" } }),
      ],
    );
    expect(buildTimeline(tree).map((e) => [e.id, e.kind, e.label, e.personName, e.personId, e.year, e.note])).toEqual([
      ["f1-marriage", "marriage", "Married", "Zoe & Bob", "a", 1890, "at church"],
      ["e1", "event", "Other event", "Bob", "b", 1900, "went"],
      ["a-birth", "birth", "Born", "Zoe \u201cZ\u201d", "a", 1900, ""],
      ["b-death", "death", "Died", "Bob", "b", null, ""],
      ["e2", "event", "Census", "Bob", "b", null, ""],
      ["f1-divorce", "divorce", "Divorced", "Zoe & Bob", "a", null, ""],
    ]);
  });
});
