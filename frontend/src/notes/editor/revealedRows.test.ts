import { describe, expect, it } from "vitest";
import { ALL_ROWS, firstRevealed, firstRows, nextRevealed, ROWS_PER_FRAME } from "./revealedRows";

const FIRST_ROWS = firstRows(900);

describe("revealed rows", () => {
  it("a short note is drawn whole at once, and so is every row added to it", () => {
    expect(firstRevealed(0, FIRST_ROWS)).toBe(ALL_ROWS);
    expect(firstRevealed(FIRST_ROWS, FIRST_ROWS)).toBe(ALL_ROWS);
    expect(Math.min(firstRevealed(12, FIRST_ROWS), 13)).toBe(13);
  });

  it("a long note is drawn a screenful first, then a batch after each frame until whole", () => {
    const total = 1000;
    const steps = [firstRevealed(total, FIRST_ROWS)];
    while (steps[steps.length - 1] !== ALL_ROWS) steps.push(nextRevealed(steps[steps.length - 1]!, total));
    expect(steps[0]).toBe(FIRST_ROWS);
    expect(steps[1]).toBe(FIRST_ROWS + ROWS_PER_FRAME);
    expect(steps.length).toBe(1 + Math.ceil((total - FIRST_ROWS) / ROWS_PER_FRAME));
    expect(steps.slice(0, -1).every((shown) => shown < total)).toBe(true);
  });

  it("the first rows fill the window, however tall, and a row or more is always drawn", () => {
    expect(firstRows(900) * 34).toBeGreaterThanOrEqual(900);
    expect(firstRows(1600)).toBeGreaterThan(firstRows(900));
    expect(firstRows(0)).toBe(1);
  });

  it("the last batch marks the note whole, so rows added later are drawn at once", () => {
    expect(nextRevealed(FIRST_ROWS, FIRST_ROWS + ROWS_PER_FRAME)).toBe(ALL_ROWS);
    expect(nextRevealed(FIRST_ROWS, FIRST_ROWS + ROWS_PER_FRAME + 1)).toBe(FIRST_ROWS + ROWS_PER_FRAME);
  });
});
