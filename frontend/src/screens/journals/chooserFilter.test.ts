import { describe, expect, it } from "vitest";
import { bookOutlines } from "./bookOutlines";
import { ALL_BENEFITS, chooserSections } from "./chooserFilter";

const shown = (search: string, benefit = ALL_BENEFITS) => {
  const sections = chooserSections(search, benefit, bookOutlines);
  return {
    groups: sections.groups.map(({ group, methods }) => [group.name, methods.map((m) => m.name)]),
    outlines: sections.outlines.map((o) => o.name),
  };
};

describe("the chooser's sections", () => {
  it("shows every group and outline without a search", () => {
    const all = shown("");
    expect(all.groups.map(([name]) => name)).toEqual([
      "Self-Improvement",
      "Emotional Health",
      "Anxiety Relief",
      "Organization",
      "Memory",
      "Creativity",
      "Manifestation",
    ]);
    expect(all.groups.flatMap(([, methods]) => methods)).toHaveLength(28);
    expect(all.outlines).toEqual(["Novel", "Memoir", "Sci-Fi Epic", "Fantasy Quest", "Thriller/Mystery"]);
  });

  it.each([
    [
      "letter",
      ALL_BENEFITS,
      [
        ["Emotional Health", ["Unsent Letter Journal"]],
        ["Manifestation", ["Letters to the Future"]],
      ],
      [],
    ],
    ["fiction", ALL_BENEFITS, [], ["Novel", "Sci-Fi Epic"]],
    ["fiction", "Memory", [], []],
    ["  Gratitude", ALL_BENEFITS, [["Anxiety Relief", ["Gratitude Journal"]]], []],
    [
      "",
      "Memory",
      [["Memory", ["End-of-Day Journal", "Anecdotal Notes", "Photo Journal", "Minimalist Journal", "Travel Journal"]]],
      [],
    ],
  ])("for %j in %j", (search, benefit, groups, outlines) => {
    expect(shown(search, benefit)).toEqual({ groups, outlines });
  });
});
