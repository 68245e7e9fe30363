import { describe, expect, it } from "vitest";
import { ageAtDeath, displayName, fullLabel, initials, lifeSpan, nameSortKey, yearOf } from "./names";
import { person } from "../testKit/testTrees";

describe("names", () => {
  it.each([
    [{}, "Unnamed person", "Unnamed person", "?"],
    [{ nickname: "Bob" }, "Unnamed person", "Unnamed person \u201cBob\u201d", "?"],
    [
      { given: "Mary", surname: "Smith", nickname: "Molly", suffix: "Jr" },
      "Mary Smith",
      "Mary Smith \u201cMolly\u201d Jr",
      "MS",
    ],
    [{ given: " ann ", middle: " Lee ", surname: "" }, "ann Lee", "ann Lee", "A"],
    [{ surname: "\u00f6zil" }, "\u00f6zil", "\u00f6zil", "\u00d6\u00d6"],
    [{ given: "\u{1F600}x", surname: "y" }, "\u{1F600}x y", "\u{1F600}x y", "\u{1F600}Y"],
  ])("%j shows as %j, labelled %j, initials %j", (fields, shown, label, letters) => {
    const someone = person("p", fields);
    expect(displayName(someone)).toBe(shown);
    expect(fullLabel(someone)).toBe(label);
    expect(initials(someone)).toBe(letters);
  });

  it("sorts by surname, then given and middle names, lower-cased", () => {
    expect(nameSortKey(person("p", { given: "Mary", middle: "Ann", surname: " Smith " }))).toBe("smith mary ann");
  });

  it.each([
    ["12 Mar 1899", 1899],
    ["1899-03-12", 1899],
    ["between 1900 and 1905", 1900],
    ["c. 850", 850],
    ["99", null],
    ["4000 BC", null],
    ["0000", null],
    ["12345", null],
    ["4000 or 1900", null],
    ["", null],
  ])("reads the year of %j as %j", (text, year) => {
    expect(yearOf(text)).toBe(year);
  });

  it.each([
    ["about 1872", "1950", "1872\u20131950", 78],
    ["", "1950", "d. 1950", null],
    ["1872", "", "b. 1872", null],
    ["1850", "1849", "1850\u20131849", null],
    ["unknown", "", "", null],
  ])("born %j, died %j: life span %j, age %j", (born, died, span, age) => {
    const someone = person("p", { birth: { date: born, place: "" }, death: { date: died, place: "" } });
    expect(lifeSpan(someone)).toBe(span);
    expect(ageAtDeath(someone)).toBe(age);
  });
});
