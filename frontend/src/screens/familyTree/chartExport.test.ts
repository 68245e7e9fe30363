// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { chartSvgText } from "./chartExport";

function drawing(viewBox: string | null): SVGSVGElement {
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  if (viewBox !== null) svg.setAttribute("viewBox", viewBox);
  const group = document.createElementNS("http://www.w3.org/2000/svg", "g");
  group.setAttribute("transform", "translate(10 20) scale(0.5)");
  svg.appendChild(group);
  return svg;
}

describe("the chart as a file", () => {
  it.each([
    ["0 0 812.6 540.2", "813", "540"],
    [null, "1200", "800"],
    ["0 0 nonsense", "1200", "800"],
  ])("a drawing of view box %j is written %s × %s", (viewBox, width, height) => {
    const text = chartSvgText(drawing(viewBox));
    expect(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg')).toBe(true);
    const parsed = new DOMParser().parseFromString(text, "image/svg+xml").documentElement;
    expect(parsed.namespaceURI).toBe("http://www.w3.org/2000/svg");
    expect([parsed.getAttribute("width"), parsed.getAttribute("height")]).toEqual([width, height]);
    expect(parsed.querySelector("g")?.getAttribute("transform")).toBe("translate(10 20) scale(0.5)");
  });

  it("leaves the drawing on screen as it was", () => {
    const svg = drawing("0 0 10 10");
    chartSvgText(svg);
    expect(svg.hasAttribute("width")).toBe(false);
  });
});
