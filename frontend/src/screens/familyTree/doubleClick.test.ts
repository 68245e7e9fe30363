import { describe, expect, it } from "vitest";
import { sameDoubleClick } from "./doubleClick";

const click = { x: 400, y: 300, time: 1000 };

describe("a double click after a card's click", () => {
  it.each([
    ["at the same place, at once", 400, 300, 1200, true],
    ["a few pixels away", 405, 296, 1200, true],
    ["too far away", 420, 300, 1200, false],
    ["too late", 400, 300, 1900, false],
    ["before the click", 400, 300, 900, false],
  ])("%s", (_, clientX, clientY, timeStamp, same) => {
    expect(sameDoubleClick(click, { clientX, clientY, timeStamp })).toBe(same);
  });
});
