import { describe, expect, it } from "vitest";
import { readerThemes } from "./readerLooks";

// WCAG 2.1 relative luminance and contrast, for "#rrggbb" and "rgba(r,g,b,a)" laid over a page colour.
type Rgb = [number, number, number];
const hex = (text: string): Rgb => [1, 3, 5].map((at) => parseInt(text.slice(at, at + 2), 16)) as Rgb;
function over(colour: string, page: Rgb): Rgb {
  const parts = /^rgba\((\d+),(\d+),(\d+),([\d.]+)\)$/.exec(colour);
  if (!parts) return hex(colour);
  const alpha = Number(parts[4]);
  return [1, 2, 3].map((at, i) => alpha * Number(parts[at]) + (1 - alpha) * page[i]!) as Rgb;
}
const luminance = (rgb: Rgb) => {
  const [r, g, b] = rgb.map((value) => {
    const channel = value / 255;
    return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
  }) as Rgb;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const contrast = (a: Rgb, b: Rgb) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x) as [number, number];
  return (light + 0.05) / (dark + 0.05);
};

describe("reader themes", () => {
  it.each(Object.entries(readerThemes))(
    "%s: its text, muted and accent colours read at 4.5:1 or more on the page, a panel and a lit row",
    (_, theme) => {
      const grounds = [theme.page, theme.panel].flatMap((ground) => [hex(ground), over(theme.speaking, hex(ground))]);
      const low = Math.min(
        ...grounds.flatMap((ground) =>
          [theme.text, theme.muted, theme.accent].map((ink) => contrast(over(ink, ground), ground)),
        ),
      );
      expect(low).toBeGreaterThanOrEqual(4.5);
    },
  );
});
