// Which links of the canvas drawing can be seen: a link whose segment misses
// the visible area is not stroked at all.

/** Whether the segment from a to b passes through the box (the ends' bounds already overlap it). */
export function crossesBox(
  ax: number,
  ay: number,
  bx: number,
  by: number,
  left: number,
  top: number,
  right: number,
  bottom: number,
): boolean {
  // The corners of the box must not all lie on one side of the segment's line.
  const side = (x: number, y: number) => Math.sign((bx - ax) * (y - ay) - (by - ay) * (x - ax));
  const sides = side(left, top) + side(right, top) + side(left, bottom) + side(right, bottom);
  return Math.abs(sides) < 4;
}
