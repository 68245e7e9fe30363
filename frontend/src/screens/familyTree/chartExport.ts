// The chart as an SVG file: a copy of the drawing exactly as it shows, its
// pan and zoom and background included.
import { downloadText, safeFileName } from "../../familyTree/treeFiles";

export const OPEN_CHART_FIRST = "Open the Chart tab first: the export is the chart as you have it on screen.";
export const CHART_EXPORTED = "Chart exported as SVG. It is the view you were looking at, zoom and all.";

/** The drawing's file text: an XML declaration and the drawing sized as its coordinate box. */
export function chartSvgText(drawing: SVGSVGElement): string {
  const copy = drawing.cloneNode(true) as SVGSVGElement;
  copy.setAttributeNS("http://www.w3.org/2000/xmlns/", "xmlns", "http://www.w3.org/2000/svg");
  const parts = (drawing.getAttribute("viewBox") ?? "")
    .trim()
    .split(/[\s,]+/)
    .map(Number);
  const readable = parts.length === 4 && parts.every(Number.isFinite) && parts[2]! > 0 && parts[3]! > 0;
  copy.setAttribute("width", String(readable ? Math.round(parts[2]!) : 1200));
  copy.setAttribute("height", String(readable ? Math.round(parts[3]!) : 800));
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(copy)}`;
}

/** Offers the chart as an SVG file; answers null once it is saved, else why it was not. */
export function exportChart(drawing: SVGSVGElement, treeName: string): Promise<string | null> {
  return downloadText(chartSvgText(drawing), `${safeFileName(treeName)}-chart.svg`, "image/svg+xml;charset=utf-8");
}
