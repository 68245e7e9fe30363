import { describe, expect, it } from "vitest";
import { citedNumbers, isNotFoundAnswer, parseCitations } from "./citations";

describe("citations", () => {
  it("marks [1] and [2] and leaves [0] and three digits as text", () => {
    const runs = parseCitations("See [1] and [2][1]; not [0] or [123].");
    expect(runs).toEqual([
      { kind: "text", text: "See " },
      { kind: "cite", text: "[1]", n: 1 },
      { kind: "text", text: " and " },
      { kind: "cite", text: "[2]", n: 2 },
      { kind: "cite", text: "[1]", n: 1 },
      { kind: "text", text: "; not [0] or [123]." },
    ]);
    expect(citedNumbers(runs)).toEqual([1, 2]);
  });

  it("an answer without marks is one run; an empty one too", () => {
    expect(parseCitations("Plain.")).toEqual([{ kind: "text", text: "Plain." }]);
    expect(parseCitations("")).toEqual([{ kind: "text", text: "" }]);
    expect(parseCitations("[07]")).toEqual([{ kind: "cite", text: "[07]", n: 7 }]);
  });

  it.each([
    ["I could not find that in your notes.", true],
    ["  I could not find that in your notes!.. ", true],
    ["I could not find that in your notes", true],
    ["I could not find that in your notes, sorry.", false],
    ["i could not find that in your notes.", false],
  ])("%j is the fixed reply: %s", (answer, fixed) => {
    expect(isNotFoundAnswer(answer)).toBe(fixed);
  });
});
