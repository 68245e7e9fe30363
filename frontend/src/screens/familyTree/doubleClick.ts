// Whether a double click belongs to an earlier click: at the same place (a
// few pixels apart, as a hand moves) and soon after it.

export const DOUBLE_CLICK_PIXELS = 6;
export const DOUBLE_CLICK_MS = 800;

export function sameDoubleClick(
  click: { x: number; y: number; time: number },
  double: { clientX: number; clientY: number; timeStamp: number },
): boolean {
  return (
    Math.abs(double.clientX - click.x) <= DOUBLE_CLICK_PIXELS &&
    Math.abs(double.clientY - click.y) <= DOUBLE_CLICK_PIXELS &&
    double.timeStamp >= click.time &&
    double.timeStamp - click.time <= DOUBLE_CLICK_MS
  );
}
